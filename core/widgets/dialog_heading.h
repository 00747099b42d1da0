// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

namespace velmora {

/// The title line at the top of a dialog, a size larger than the body text.
QLabel* dialogHeading(const QString& title, QWidget* parent);

}  // namespace velmora
