// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "server/model.h"

namespace velmora::server {

inline constexpr std::size_t maxTasksPerRequest = 500;
inline constexpr std::size_t maxTaskNameLength = 256;
inline constexpr std::size_t maxFieldsBytes = 65536;

/// A change conflicts when it starts from a version other than the stored one: the server holds
/// the task (tombstones included) and the base stamp is missing or different, or the change
/// names a base version that the server does not hold.
bool isConflict(const std::optional<Task>& stored, std::optional<std::int64_t> baseModified);

/// The id a moved task takes in its new list: its own, or the next one not taken there.
std::int64_t nextFreeCreated(std::int64_t created, const std::function<bool(std::int64_t)>& taken);

struct MovedTask {
    Task tombstone;
    Task moved;
};

/// A move leaves a tombstone behind and the same content under the target list.
MovedTask moveTask(const Task& stored, const std::string& targetListId, std::int64_t targetCreated,
                   std::int64_t version);

}  // namespace velmora::server
