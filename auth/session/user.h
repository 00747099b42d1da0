// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

#include "core/base/json.h"
#include "core/base/json_reader.h"

namespace velmora {

/// The signed-in account as the server describes it.
class User {
public:
    User(QString id, QString email, std::optional<QString> displayName = std::nullopt)
        : _id(std::move(id)), _email(std::move(email)), _displayName(std::move(displayName)) {}

    const QString& id() const { return _id; }
    const QString& email() const { return _email; }
    const std::optional<QString>& displayName() const { return _displayName; }

    /// Always writes the three keys, "displayName" as null when there is none.
    Json toJson() const;
    /// Requires text "id" and "email", and "displayName" text or null; throws TypeError through
    /// `reader`, which names the source and the member, otherwise.
    static User fromJson(const Json& json, const JsonReader& reader);

    bool operator==(const User& other) const = default;

private:
    QString _id;
    QString _email;
    std::optional<QString> _displayName;
};

}  // namespace velmora
