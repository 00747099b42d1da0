// SPDX-License-Identifier: GPL-3.0-or-later
#include "auth/session/user.h"

#include "core/base/errors.h"

namespace velmora {

namespace {
QString requiredText(const Json& json, const char* key) {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_string()) {
        throw TypeError(QStringLiteral("User \"%1\" must be a string").arg(QLatin1String(key)));
    }
    return toQString(it->get<std::string>());
}
}  // namespace

Json User::toJson() const {
    Json json = Json::object();
    json["id"] = toStdString(_id);
    json["email"] = toStdString(_email);
    json["displayName"] = _displayName ? Json(toStdString(*_displayName)) : Json(nullptr);
    return json;
}

User User::fromJson(const Json& json) {
    if (!json.is_object()) {
        throw TypeError(QStringLiteral("A user must be a JSON object"));
    }
    std::optional<QString> displayName;
    const auto name = json.find("displayName");
    if (name != json.end() && !name->is_null()) {
        if (!name->is_string()) {
            throw TypeError(QStringLiteral("User \"displayName\" must be a string or null"));
        }
        displayName = toQString(name->get<std::string>());
    }
    return User(requiredText(json, "id"), requiredText(json, "email"), displayName);
}

}  // namespace velmora
