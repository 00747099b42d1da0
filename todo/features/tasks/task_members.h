// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "core/base/json_reader.h"
#include "todo/features/tasks/task.h"

namespace velmora {

/// The members of a task's JSON form, in the order it is written. A new member is added here,
/// in `taskFromMembers` and in the writers (Task::toJson, the snapshot writer).
enum TaskMember : std::size_t {
    kListId,
    kCreated,
    kModified,
    kCompleted,
    kPriority,
    kName,
    kFields,
    kDeleted,
    kTaskMemberCount
};

struct TaskMemberSpec {
    const char* name;
    JsonKind kind;
};

inline constexpr std::array<TaskMemberSpec, kTaskMemberCount> kTaskMembers = {{
    {"listId", JsonKind::text},
    {"created", JsonKind::number},
    {"modified", JsonKind::numberOrNull},
    {"completed", JsonKind::numberOrNull},
    {"priority", JsonKind::numberOrNull},
    {"name", JsonKind::textOrNull},
    {"fields", JsonKind::objectOrNull},
    {"deleted", JsonKind::booleanOrNull},
}};

/// A task's member values as found, each null when missing.
using TaskMembers = std::array<Json, kTaskMemberCount>;

/// The member `key` names; kTaskMemberCount for any other key.
TaskMember taskMemberOf(std::string_view key);

/// The task the members give. Throws TypeError through `reader` naming the first member of the
/// wrong kind. `listId`, when given, is the list id's text, so a reader of many tasks can share
/// one text for each list.
Task taskFromMembers(TaskMembers&& members, const JsonReader& reader,
                     std::optional<QString> listId = std::nullopt);

}  // namespace velmora
