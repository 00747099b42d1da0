// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

#include "core/base/json.h"

namespace velmora {

/// A person with access to a list.
class TodoMember {
public:
    TodoMember(QString userId, QString email, QString role,
               std::optional<QString> displayName = std::nullopt);

    const QString& userId() const { return _userId; }
    const QString& email() const { return _email; }
    /// "owner" for the list's owner.
    const QString& role() const { return _role; }
    const std::optional<QString>& displayName() const { return _displayName; }
    bool isOwner() const { return _role == QLatin1String("owner"); }

    /// Writes "displayName" as null when there is none.
    Json toJson() const;
    /// Needs "userId", "email" and "role" as texts; "displayName" is text, null or missing.
    /// Throws TypeError otherwise.
    static TodoMember fromJson(const Json& json);

    bool operator==(const TodoMember& other) const = default;

private:
    QString _userId;
    QString _email;
    QString _role;
    std::optional<QString> _displayName;
};

}  // namespace velmora
