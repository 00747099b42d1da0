// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/todo_api/todo_list.h"

#include "core/base/json_reader.h"

namespace velmora {

// Holds one list's id, name, role and version, answers what the role allows, and converts to and
// from JSON. The role is kept as the text that came in, and the two permission checks compare it
// exactly, case included.
TodoList::TodoList(QString id, QString name, QString role, qint64 version)
    : _id(std::move(id)), _name(std::move(name)), _role(std::move(role)), _version(version) {}

bool TodoList::isOwner() const {
    return _role == QLatin1String("owner");
}

bool TodoList::canWrite() const {
    return _role != QLatin1String("viewer");
}

// Keeps the version as it was, since that number comes from the server and a local rename does not
// raise it.
TodoList TodoList::withName(QString name) const {
    return TodoList(_id, std::move(name), _role, _version);
}

Json TodoList::toJson() const {
    Json json = Json::object();
    json["id"] = toStdString(_id);
    json["name"] = toStdString(_name);
    json["role"] = toStdString(_role);
    json["version"] = _version;
    return json;
}

TodoList TodoList::fromJson(const Json& json) {
    constexpr const char* what = "list";
    answerJson.requireObject(json, what);
    return TodoList(answerJson.requiredText(json, "id", what),
                    answerJson.requiredText(json, "name", what),
                    answerJson.requiredText(json, "role", what),
                    answerJson.optionalNumber(json, "version", what).value_or(0));
}

}  // namespace velmora
