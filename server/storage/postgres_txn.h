// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <pqxx/result>
#include <pqxx/transaction_base>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/storage/store.h"

namespace velmora::server {

/// One transaction on a PostgreSQL connection. Values are always bound as parameters.
class PostgresTxn final : public StoreTxn {
public:
    // Only a reference to the pqxx transaction is kept, so it must outlive this object. The given
    // now goes to StoreTxn and stays the same for the whole transaction.
    PostgresTxn(pqxx::transaction_base& txn, std::int64_t now) : StoreTxn(now), _txn(txn) {}

    /// Takes the change counter's row lock; every write transaction starts with it.
    void lockCounter();

    // These overrides fill the same StoreTxn interface as SqliteTxn in store.cpp. A caller holding
    // a StoreTxn can't tell which database it has, so a change in what one method returns or
    // accepts belongs in both classes.
    std::int64_t counter() override;
    std::int64_t nextVersion() override;
    std::int64_t cursorFloor() override;

    std::optional<User> userById(const std::string& id) override;
    std::optional<User> userByEmail(const std::string& email) override;
    void insertUser(const User& user) override;
    void setPasswordHash(const std::string& userId, const std::string& hash) override;

    void insertToken(const std::string& hash, const std::string& userId) override;
    std::optional<TokenUse> tokenUse(const std::string& hash) override;
    void touchToken(const std::string& hash) override;
    void deleteToken(const std::string& hash) override;
    void deleteTokensOf(const std::string& userId, const std::string& keptHash) override;
    void deleteTokensUnusedSince(std::int64_t moment) override;

    std::optional<ListAccess> access(const std::string& listId, const std::string& userId) override;
    std::vector<ListAccess> listsOf(const std::string& userId) override;
    std::vector<ListAccess> listsChangedSince(const std::string& userId,
                                              std::int64_t since) override;
    std::optional<TodoList> listByClientId(const std::string& ownerId,
                                           const std::string& clientId) override;
    std::size_t ownedListCount(const std::string& ownerId) override;
    void insertList(const TodoList& list, const std::optional<std::string>& clientId) override;
    void updateList(const TodoList& list) override;
    void deleteList(const std::string& listId) override;

    std::vector<Member> members(const std::string& listId) override;
    void insertMember(const std::string& listId, const std::string& userId, std::string_view role,
                      std::int64_t granted) override;
    void deleteMember(const std::string& listId, const std::string& userId) override;
    void recordLoss(const std::string& userId, const std::string& listId,
                    std::int64_t version) override;
    std::vector<std::string> listsLostSince(const std::string& userId, std::int64_t since) override;

    std::optional<Task> task(const std::string& listId, std::int64_t created) override;
    void putTask(const Task& task) override;
    std::vector<Task> liveTasksOf(const std::string& userId) override;
    std::vector<Task> tasksChangedSince(const std::string& userId, std::int64_t since) override;

    Json preferences(const std::string& userId) override;
    std::int64_t preferencesVersion(const std::string& userId) override;
    void setPreferences(const std::string& userId, const Json& preferences,
                        std::int64_t version) override;

    void pruneHistoryBefore(std::int64_t moment) override;

private:
    using Param = std::optional<std::string>;

    // The param overloads turn each argument into optional text, in which an empty optional stands
    // for SQL NULL.
    static Param param(std::string_view text);
    static Param param(const std::string& text) { return param(std::string_view(text)); }
    // Needed for string literals: without this overload a const char* would pick the bool one,
    // since pointer to bool is a built-in conversion and wins over building a string_view. The
    // text "abc" would then be sent as "true".
    static Param param(const char* text) { return param(std::string_view(text)); }
    static Param param(std::int64_t value) { return std::to_string(value); }
    // Without its own overload an int argument would be ambiguous between the 64-bit, double and
    // bool ones.
    static Param param(int value) { return std::to_string(value); }
    static Param param(double value);
    // PostgreSQL reads these words as booleans, but an integer column would reject them.
    static Param param(bool value) { return value ? "true" : "false"; }
    static Param param(std::nullopt_t) { return std::nullopt; }
    /// Bytes as bytea's hex text.
    static Param blob(std::string_view bytes);
    // Unwraps the value and picks the overload for its inner type: an optional integer holding 5
    // becomes "5", an empty one becomes NULL.
    template <class T>
    static Param param(const std::optional<T>& value) {
        return value ? param(*value) : std::nullopt;
    }

    // Converts the arguments from left to right, so the first one is parameter 1. A blob() result
    // may be passed as well, because it is itself an optional string and goes through the optional
    // overload. Plain strings are treated as text, so bytes must be wrapped in blob() first.
    template <class... Args>
    pqxx::result exec(const char* sql, const Args&... args) {
        return execParams(sql, std::vector<Param>{param(args)...});
    }
    pqxx::result execParams(const char* sql, const std::vector<Param>& params);
    std::int64_t metaValue(const char* key);

    pqxx::transaction_base& _txn;
};

}  // namespace velmora::server
