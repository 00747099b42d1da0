// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "server/json/json_body.h"
#include "server/model.h"

namespace velmora::server {

Json toJson(const User& user);
Json toJson(const ListAccess& list);
Json toJson(const Member& member);
Json toJson(const Task& task);

// Answers that carry tasks are written as text, with each field map copied as stored.

/// Appends the JSON text of a task.
void appendJson(std::string& out, const Task& task);
/// {"tasks": [...]}
std::string tasksAnswer(const std::vector<Task>& tasks);
std::string syncAnswer(const SyncAnswer& answer);

}  // namespace velmora::server
