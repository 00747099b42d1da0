// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/model.h"
#include "server/storage/store.h"

namespace velmora::server {

/// Task changes: all tasks of one request are stored together, or none when any conflicts.
class TaskService {
public:
    explicit TaskService(Store& store) : _store(store) {}

    /// Stores the tasks with a new stamp and gives them back in the order sent.
    std::vector<Task> apply(const std::string& userId, std::vector<TaskChange> changes);

    /// Moves a task to another list: a tombstone in the old list and the task in the new one.
    std::vector<Task> move(const std::string& userId, const std::string& listId,
                           std::int64_t created, const std::string& targetListId,
                           std::optional<std::int64_t> baseModified);

private:
    Store& _store;
};

}  // namespace velmora::server
