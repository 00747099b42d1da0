// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/json/json_body.h"

namespace velmora::server {

struct User {
    std::string id;
    std::string email;
    std::optional<std::string> displayName;
    // Absent for an account made by sharing that nobody has claimed yet.
    std::optional<std::string> passwordHash;
    std::string defaultListId;
};

/// Whose a bearer token is and when it was last used (milliseconds since the epoch).
struct TokenUse {
    std::string userId;
    std::int64_t lastUsedAt = 0;
};

struct TodoList {
    std::string id;
    std::string ownerId;
    std::string name;
    std::int64_t version = 0;
};

/// A list as one user sees it.
struct ListAccess {
    TodoList list;
    std::string role;
    // Counter value when this user got access.
    std::int64_t granted = 0;
};

struct Member {
    std::string userId;
    std::string email;
    std::string role;
    std::optional<std::string> displayName;
};

struct Task {
    std::string listId;
    std::int64_t created = 0;
    std::int64_t modified = 0;
    std::optional<std::int64_t> completed;
    std::optional<double> priority;
    std::string name;
    // Compact JSON text of the field map, kept as text: the server only checks, stores and
    // passes it on, and 10,000 tasks are answered much faster without building their maps.
    std::string fields = "{}";
    bool deleted = false;
};

/// A task as a client sends it, with the stamp of the server version it starts from.
struct TaskChange {
    Task task;
    std::optional<std::int64_t> baseModified;
};

struct SyncAnswer {
    std::int64_t version = 0;
    bool full = true;
    std::string defaultListId;
    std::vector<ListAccess> lists;
    std::vector<Task> tasks;
    std::vector<std::string> removedListIds;
    std::optional<Json> preferences;
};

}  // namespace velmora::server
