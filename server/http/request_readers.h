// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/json/json_body.h"
#include "server/model.h"
#include "server/service/account_service.h"

namespace velmora::server {

// Readers of request bodies and query values. Each turns outside text into checked values or
// throws an ApiError with status 400 that says what is wrong.

/// The body as JSON; throws 400 "invalid_json".
Json readJson(std::string_view body);

Credentials readCredentials(std::string_view body);

/// {"oldPassword", "newPassword"}.
PasswordChange readPasswordChange(std::string_view body);

/// The tasks of a push, checked against the limits; throws 400 "invalid_task".
std::vector<TaskChange> readTaskChanges(std::string_view body);

struct NewList {
    std::string name;
    std::optional<std::string> clientId;
};
NewList readNewList(std::string_view body);

struct ListRename {
    std::string name;
    std::int64_t version = 0;
};
ListRename readListRename(std::string_view body);

/// The address of a share request (not yet checked as an address).
std::string readShareEmail(std::string_view body);

struct MoveRequest {
    std::string targetListId;
    std::optional<std::int64_t> baseModified;
};
MoveRequest readMove(std::string_view body);

/// A preferences patch (an object of at most 16 KiB); throws 400 "invalid_preferences".
Json readPreferencesPatch(std::string_view body);

/// A whole number from a query or path; nullopt when absent; throws 400 "invalid_request".
std::optional<std::int64_t> readInteger(const std::optional<std::string>& text,
                                        std::string_view name);

}  // namespace velmora::server
