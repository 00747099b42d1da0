// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/model.h"
#include "server/storage/store.h"

namespace velmora::server {

/// Lists and who may use them. Another user's list is answered as not found, never shown.
class ListService {
public:
    explicit ListService(Store& store) : _store(store) {}

    /// Idempotent per user and client id: a repeated creation gives the list made the first time.
    ListAccess create(const std::string& userId, const std::string& name,
                      const std::optional<std::string>& clientId);
    ListAccess rename(const std::string& userId, const std::string& listId, const std::string& name,
                      std::int64_t version);
    void remove(const std::string& userId, const std::string& listId, std::int64_t version);
    ListAccess get(const std::string& userId, const std::string& listId);

    std::vector<Member> members(const std::string& userId, const std::string& listId);
    /// Shares with an address; an address without an account gets one without a password.
    Member share(const std::string& userId, const std::string& listId, const std::string& email);
    void revoke(const std::string& userId, const std::string& listId, const std::string& memberId);

private:
    Store& _store;
};

/// The caller's access to a list; throws 404 with the given code when there is none.
ListAccess requireAccess(StoreTxn& txn, const std::string& listId, const std::string& userId,
                         const char* notFoundCode = "not_found");

/// Like requireAccess, and throws 403 "forbidden" unless the caller owns the list.
ListAccess requireOwner(StoreTxn& txn, const std::string& listId, const std::string& userId);

}  // namespace velmora::server
