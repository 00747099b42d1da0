// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/offline/cache_snapshot.h"

#include "core/base/json_reader.h"

namespace velmora {

namespace {

// Turns the saved state of a store into one JSON document and back. Writing puts every part under
// its own key, with null for absent texts. Reading checks the document and its arrays through the
// shared reader, builds each element with its type's own fromJson, and passes the parts to the
// constructor, which settles the preferences. The two directions share no key constants, so a key
// renamed in one must be renamed in the other. The constant below tells the reader what kind of
// document it is checking.
constexpr const char* kWhat = "snapshot";

Json textOrNull(const std::optional<QString>& text) {
    return text ? Json(toStdString(*text)) : Json(nullptr);
}

// A value of another kind becomes an empty object, so damaged preferences do not cost the user the
// rest of the snapshot.
Json objectOr(const Json& json, const char* key) {
    const Json& value = memberOf(json, key);
    return value.is_object() ? value : Json::object();
}

// Keeps the array's order. An exception from `read` leaves the function, so one unreadable element
// fails the whole snapshot instead of being skipped.
template <class T, class Read>
QList<T> readAll(const Json& json, const char* key, Read read) {
    const Json& array = storedJson.requiredObjectArray(json, key, kWhat);
    QList<T> values;
    values.reserve(qsizetype(array.size()));
    for (const Json& element : array) {
        values.append(read(element));
    }
    return values;
}

}  // namespace

// Each conditional tests the kind before its branch moves the value. Both preference members are
// therefore objects whatever the caller passes.
CacheSnapshot::CacheSnapshot(QList<TodoList> lists, SharedSequence<Task> tasks,
                             QList<TaskRecord> records, QList<ListRecord> listRecords,
                             std::optional<QString> defaultListId, std::optional<QString> owner,
                             Json preferences, Json preferencePatch)
    : _lists(std::move(lists)),
      _tasks(std::move(tasks)),
      _records(std::move(records)),
      _listRecords(std::move(listRecords)),
      _defaultListId(std::move(defaultListId)),
      _owner(std::move(owner)),
      _preferences(preferences.is_object() ? std::move(preferences) : Json::object()),
      _preferencePatch(preferencePatch.is_object() ? std::move(preferencePatch) : Json::object()) {}

// Preferences and their patch do not count either, so a snapshot holding only those has no
// content.
bool CacheSnapshot::hasContent() const {
    return !_tasks.isEmpty() || !_records.isEmpty() || !_listRecords.isEmpty();
}

Json CacheSnapshot::toJson() const {
    Json json = Json::object();
    json["version"] = 1;
    json["owner"] = textOrNull(_owner);
    json["defaultListId"] = textOrNull(_defaultListId);
    // The reference points into `json`, so each array is filled before the next key is added,
    // which may move the members.
    Json& lists = json["lists"] = Json::array();
    for (const TodoList& list : _lists) {
        lists.push_back(list.toJson());
    }
    Json& tasks = json["tasks"] = Json::array();
    for (const Task& task : _tasks) {
        tasks.push_back(task.toJson());
    }
    Json& records = json["records"] = Json::array();
    for (const TaskRecord& record : _records) {
        records.push_back(record.toJson());
    }
    Json& listRecords = json["listRecords"] = Json::array();
    for (const ListRecord& record : _listRecords) {
        listRecords.push_back(record.toJson());
    }
    json["preferences"] = _preferences;
    json["preferencePatch"] = _preferencePatch;
    return json;
}

CacheSnapshot CacheSnapshot::fromJson(const Json& json) {
    storedJson.requireObject(json, kWhat);
    QList<TodoList> lists = readAll<TodoList>(json, "lists", &TodoList::fromJson);
    SharedSequence<Task> tasks;
    // Not read with readAll, which builds a QList and calls its reader with the element alone;
    // tasks need a SharedSequence and the reader as a second argument.
    for (const Json& task : storedJson.requiredObjectArray(json, "tasks", kWhat)) {
        tasks.append(Task::fromJson(task, storedJson));
    }
    QList<TaskRecord> records = readAll<TaskRecord>(json, "records", &TaskRecord::fromJson);
    QList<ListRecord> listRecords = readAll<ListRecord>(json, "listRecords", &ListRecord::fromJson);
    return CacheSnapshot(std::move(lists), std::move(tasks), std::move(records),
                         std::move(listRecords),
                         storedJson.optionalText(json, "defaultListId", kWhat),
                         storedJson.optionalText(json, "owner", kWhat),
                         objectOr(json, "preferences"), objectOr(json, "preferencePatch"));
}

}  // namespace velmora
