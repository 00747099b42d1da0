// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/todo_api/todo_member.h"

#include "core/base/json_reader.h"

namespace velmora {

// Holds one member of a list and converts it to and from JSON, with the display name as the one
// optional part.
TodoMember::TodoMember(QString userId, QString email, QString role,
                       std::optional<QString> displayName)
    : _userId(std::move(userId)),
      _email(std::move(email)),
      _role(std::move(role)),
      _displayName(std::move(displayName)) {}

Json TodoMember::toJson() const {
    Json json = Json::object();
    json["userId"] = toStdString(_userId);
    json["email"] = toStdString(_email);
    json["role"] = toStdString(_role);
    // Both branches are Json so that the conditional has one type; a default Json is null.
    // fromJson() reads that null back as no name, so writing and reading give an equal member.
    json["displayName"] = _displayName ? Json(toStdString(*_displayName)) : Json();
    return json;
}

TodoMember TodoMember::fromJson(const Json& json) {
    constexpr const char* what = "member";
    answerJson.requireObject(json, what);
    return TodoMember(answerJson.requiredText(json, "userId", what),
                      answerJson.requiredText(json, "email", what),
                      answerJson.requiredText(json, "role", what),
                      answerJson.optionalText(json, "displayName", what));
}

}  // namespace velmora
