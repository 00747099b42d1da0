// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

namespace velmora::paths {

/// The page of one list: "/lists/" and the id percent-encoded, so that no id ("a/b", "x?y")
/// can change which page or query the path names.
QString list(const QString& listId);

/// The list a path of `list` names, decoded; nothing for any other path.
std::optional<QString> listIdIn(const QString& path);

}  // namespace velmora::paths
