// SPDX-License-Identifier: GPL-3.0-or-later
#include "auth/session/user.h"

namespace velmora {

// Turns a user into JSON and back with the same three keys, so what one direction writes the other
// accepts, including the null that stands for a missing display name.
Json User::toJson() const {
    Json json = Json::object();
    json["id"] = toStdString(_id);
    json["email"] = toStdString(_email);
    json["displayName"] = _displayName ? Json(toStdString(*_displayName)) : Json(nullptr);
    return json;
}

User User::fromJson(const Json& json, const JsonReader& reader) {
    reader.requireObject(json, "user");
    return User(reader.requiredText(json, "id", "user"), reader.requiredText(json, "email", "user"),
                reader.optionalText(json, "displayName", "user"));
}

}  // namespace velmora
