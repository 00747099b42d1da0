// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/tasks/task_members.h"

#include <algorithm>

namespace velmora {

namespace {

// Turns the JSON members of a task into a Task: taskMemberOf finds the slot for a key, and
// taskFromMembers checks the filled slots before converting them.
std::optional<qint64> optionalInteger(const Json& value) {
    return value.is_null() ? std::nullopt : std::optional<qint64>(saturatedInteger(value));
}

}  // namespace

TaskMember taskMemberOf(std::string_view key) {
    const auto found = std::find_if(kTaskMembers.begin(), kTaskMembers.end(),
                                    [key](const TaskMemberSpec& spec) { return key == spec.name; });
    // An unknown key leaves `found` at the end, whose distance from the start is kTaskMemberCount.
    return TaskMember(found - kTaskMembers.begin());
}

Task taskFromMembers(TaskMembers&& m, const JsonReader& reader, std::optional<QString> listId) {
    // The kinds are checked before any value is read, as the conversions below rely on them.
    for (std::size_t i = 0; i < kTaskMemberCount; ++i) {
        reader.requireKind(m[i], kTaskMembers[i].kind, kTaskMembers[i].name, "task");
    }
    if (!listId) {
        listId = toQString(m[kListId].get_ref<const std::string&>());
    }
    // Null name, fields and deleted become an empty text, an empty object and false.
    return Task(
        saturatedInteger(m[kCreated]), std::move(*listId),
        m[kName].is_string() ? toQString(m[kName].get_ref<const std::string&>()) : QString(),
        optionalInteger(m[kModified]), optionalInteger(m[kCompleted]),
        m[kPriority].is_null() ? std::nullopt : std::optional<double>(m[kPriority].get<double>()),
        m[kFields].is_object() ? std::move(m[kFields]) : Json::object(),
        m[kDeleted].is_boolean() && m[kDeleted].get<bool>());
}

}  // namespace velmora
