// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/rules/task_rules.h"

#include <limits>

#include "server/api_error.h"

namespace velmora::server {

// Holds the rules for changing and moving tasks: detecting edits based on an outdated version,
// finding a free id and building both halves of a move.
bool isConflict(const std::optional<Task>& stored, std::optional<std::int64_t> baseModified) {
    if (stored) {
        return !baseModified || *baseModified != stored->modified;
    }
    return baseModified.has_value();
}

std::int64_t nextFreeCreated(std::int64_t created, const std::function<bool(std::int64_t)>& taken) {
    auto id = created;
    // If 5 and 6 are taken, 5 becomes 7. The limit check comes before the increment, which would
    // overflow.
    while (taken(id)) {
        if (id == std::numeric_limits<std::int64_t>::max()) {
            throw badRequest("invalid_task", "The task can't be placed in that list.");
        }
        ++id;
    }
    return id;
}

MovedTask moveTask(const Task& stored, const std::string& targetListId, std::int64_t targetCreated,
                   std::int64_t version) {
    // Both halves start as full copies and get the same version; only the tombstone keeps the old
    // list and id.
    MovedTask result{stored, stored};
    result.tombstone.deleted = true;
    result.tombstone.modified = version;
    result.moved.listId = targetListId;
    result.moved.created = targetCreated;
    result.moved.modified = version;
    result.moved.deleted = false;
    return result;
}

}  // namespace velmora::server
