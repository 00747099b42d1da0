// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "server/model.h"

namespace velmora::server {

/// The database could not finish a transaction for now (its retries used up, or no connection);
/// answered 503 so that clients try again later.
class StoreBusy : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The data access of one transaction. Every change a request makes goes through one of these,
/// so a request's changes are stored together or not at all.
class StoreTxn {
public:
    explicit StoreTxn(std::int64_t now) : _now(now) {}
    virtual ~StoreTxn() = default;
    StoreTxn(const StoreTxn&) = delete;
    StoreTxn& operator=(const StoreTxn&) = delete;

    /// Wall-clock milliseconds at the start of the transaction.
    std::int64_t now() const { return _now; }

    virtual std::int64_t counter() = 0;
    /// Raises the server-wide change counter and gives its new value.
    virtual std::int64_t nextVersion() = 0;
    /// Cursors below this value can no longer be answered with changes only.
    virtual std::int64_t cursorFloor() = 0;

    virtual std::optional<User> userById(const std::string& id) = 0;
    virtual std::optional<User> userByEmail(const std::string& email) = 0;
    virtual void insertUser(const User& user) = 0;
    virtual void setPasswordHash(const std::string& userId, const std::string& hash) = 0;

    virtual void insertToken(const std::string& hash, const std::string& userId) = 0;
    virtual std::optional<TokenUse> tokenUse(const std::string& hash) = 0;
    /// Marks the token as used now.
    virtual void touchToken(const std::string& hash) = 0;
    virtual void deleteToken(const std::string& hash) = 0;
    /// Revokes every token of the user but the kept one (which may be empty text).
    virtual void deleteTokensOf(const std::string& userId, const std::string& keptHash) = 0;
    virtual void deleteTokensUnusedSince(std::int64_t moment) = 0;

    virtual std::optional<ListAccess> access(const std::string& listId,
                                             const std::string& userId) = 0;
    virtual std::vector<ListAccess> listsOf(const std::string& userId) = 0;
    virtual std::vector<ListAccess> listsChangedSince(const std::string& userId,
                                                      std::int64_t since) = 0;
    virtual std::optional<TodoList> listByClientId(const std::string& ownerId,
                                                   const std::string& clientId) = 0;
    virtual std::size_t ownedListCount(const std::string& ownerId) = 0;
    virtual void insertList(const TodoList& list, const std::optional<std::string>& clientId) = 0;
    virtual void updateList(const TodoList& list) = 0;
    virtual void deleteList(const std::string& listId) = 0;

    /// The people with access, the owner first.
    virtual std::vector<Member> members(const std::string& listId) = 0;
    virtual void insertMember(const std::string& listId, const std::string& userId,
                              std::string_view role, std::int64_t granted) = 0;
    virtual void deleteMember(const std::string& listId, const std::string& userId) = 0;
    virtual void recordLoss(const std::string& userId, const std::string& listId,
                            std::int64_t version) = 0;
    virtual std::vector<std::string> listsLostSince(const std::string& userId,
                                                    std::int64_t since) = 0;

    virtual std::optional<Task> task(const std::string& listId, std::int64_t created) = 0;
    virtual void putTask(const Task& task) = 0;
    virtual std::vector<Task> liveTasksOf(const std::string& userId) = 0;
    /// Tasks changed after the cursor (tombstones included), and every live task of the lists
    /// the user gained access to after it.
    virtual std::vector<Task> tasksChangedSince(const std::string& userId, std::int64_t since) = 0;

    virtual Json preferences(const std::string& userId) = 0;
    virtual std::int64_t preferencesVersion(const std::string& userId) = 0;
    virtual void setPreferences(const std::string& userId, const Json& preferences,
                                std::int64_t version) = 0;

    /// Drops tombstones and records of lost lists older than the moment, raising the cursor floor.
    virtual void pruneHistoryBefore(std::int64_t moment) = 0;

protected:
    std::int64_t _now;
};

/// The server's database: SQLite for one machine, PostgreSQL for several instances sharing one
/// database. Every request runs in one transaction; reads see one consistent moment and writes
/// are stored whole or not at all.
class Store {
public:
    using Clock = std::function<std::int64_t()>;
    using Work = std::function<void(StoreTxn&)>;

    virtual ~Store() = default;

    static std::int64_t systemClock();

    template <class F>
    auto read(F&& work) {
        return run(false, std::forward<F>(work));
    }

    /// The work may run more than once when the database asks for a transaction to be retried:
    /// it must only change state through the transaction.
    template <class F>
    auto write(F&& work) {
        return run(true, std::forward<F>(work));
    }

protected:
    /// Runs the work in one transaction and commits it; an exception rolls it back.
    virtual void transact(bool writing, const Work& work) = 0;

private:
    template <class F>
    auto run(bool writing, F&& work) {
        using Result = std::invoke_result_t<F, StoreTxn&>;
        if constexpr (std::is_void_v<Result>) {
            transact(writing, [&](StoreTxn& txn) { work(txn); });
        } else {
            std::optional<Result> result;
            transact(writing, [&](StoreTxn& txn) { result.emplace(work(txn)); });
            return std::move(*result);
        }
    }
};

/// Opens the database at `location`: a "postgresql://" or "postgres://" address, otherwise the
/// path of an SQLite file. Brings its schema up to date; throws std::runtime_error when the
/// database cannot be used (one written by a newer server included).
std::unique_ptr<Store> openStore(const std::string& location,
                                 Store::Clock clock = Store::systemClock);

bool isPostgresLocation(std::string_view location);

}  // namespace velmora::server
