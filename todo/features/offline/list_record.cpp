// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/offline/list_record.h"

#include "core/base/json_reader.h"

namespace velmora {

namespace {

// Writes one pending list change as a JSON object and reads it back, checking each member's kind
// on the way in.
constexpr const char* kWhat = "list record";

}  // namespace

ListRecord::ListRecord(QString listId, QString name, std::optional<QString> clientId,
                       qint64 baseVersion)
    : _listId(std::move(listId)),
      _name(std::move(name)),
      _clientId(std::move(clientId)),
      _baseVersion(baseVersion) {}

Json ListRecord::toJson() const {
    Json json = Json::object();
    json["listId"] = toStdString(_listId);
    json["name"] = toStdString(_name);
    // The null must survive the round trip: isCreation looks only at whether a client id is
    // present, so an empty text here would turn a rename into a creation.
    json["clientId"] = _clientId ? Json(toStdString(*_clientId)) : Json(nullptr);
    json["baseVersion"] = _baseVersion;
    return json;
}

ListRecord ListRecord::fromJson(const Json& json) {
    storedJson.requireObject(json, kWhat);
    // A null "baseVersion" becomes 0, the value a new list has.
    return ListRecord(storedJson.requiredText(json, "listId", kWhat),
                      storedJson.requiredText(json, "name", kWhat),
                      storedJson.optionalText(json, "clientId", kWhat),
                      storedJson.optionalInteger(json, "baseVersion", kWhat).value_or(0));
}

}  // namespace velmora
