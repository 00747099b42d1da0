#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "server/model.h"
#include "server/storage/sqlite.h"

namespace velmora::server {

/// The data access of one transaction. Every change a request makes goes through one of these,
/// so a request's changes are stored together or not at all.
class StoreTxn {
public:
    StoreTxn(Connection& connection, std::int64_t now) : _db(connection), _now(now) {}

    /// Wall-clock milliseconds at the start of the transaction.
    std::int64_t now() const { return _now; }

    std::int64_t counter();
    /// Raises the server-wide change counter and gives its new value.
    std::int64_t nextVersion();
    /// Cursors below this value can no longer be answered with changes only.
    std::int64_t cursorFloor();

    std::optional<User> userById(const std::string& id);
    std::optional<User> userByEmail(const std::string& email);
    void insertUser(const User& user);
    void setPasswordHash(const std::string& userId, const std::string& hash);

    void insertToken(const std::string& hash, const std::string& userId);
    std::optional<TokenUse> tokenUse(const std::string& hash);
    /// Marks the token as used now.
    void touchToken(const std::string& hash);
    void deleteToken(const std::string& hash);
    /// Revokes every token of the user but the kept one (which may be empty text).
    void deleteTokensOf(const std::string& userId, const std::string& keptHash);
    void deleteTokensUnusedSince(std::int64_t moment);

    std::optional<ListAccess> access(const std::string& listId, const std::string& userId);
    std::vector<ListAccess> listsOf(const std::string& userId);
    std::vector<ListAccess> listsChangedSince(const std::string& userId, std::int64_t since);
    std::optional<TodoList> listByClientId(const std::string& ownerId, const std::string& clientId);
    std::size_t ownedListCount(const std::string& ownerId);
    void insertList(const TodoList& list, const std::optional<std::string>& clientId);
    void updateList(const TodoList& list);
    void deleteList(const std::string& listId);

    /// The people with access, the owner first.
    std::vector<Member> members(const std::string& listId);
    void insertMember(const std::string& listId, const std::string& userId, std::string_view role,
                      std::int64_t granted);
    void deleteMember(const std::string& listId, const std::string& userId);
    void recordLoss(const std::string& userId, const std::string& listId, std::int64_t version);
    std::vector<std::string> listsLostSince(const std::string& userId, std::int64_t since);

    std::optional<Task> task(const std::string& listId, std::int64_t created);
    void putTask(const Task& task);
    std::vector<Task> liveTasksOf(const std::string& userId);
    /// Tasks changed after the cursor (tombstones included), and every live task of the lists
    /// the user gained access to after it.
    std::vector<Task> tasksChangedSince(const std::string& userId, std::int64_t since);

    Json preferences(const std::string& userId);
    std::int64_t preferencesVersion(const std::string& userId);
    void setPreferences(const std::string& userId, const Json& preferences, std::int64_t version);

    /// Drops tombstones and records of lost lists older than the moment, raising the cursor floor.
    void pruneHistoryBefore(std::int64_t moment);

private:
    Connection& _db;
    std::int64_t _now;
};

/// The SQLite database of the server (WAL), shared by all request threads. Reads run in
/// parallel on pooled connections; writes are serialised, each in one immediate transaction.
class Store {
public:
    using Clock = std::function<std::int64_t()>;

    explicit Store(std::string path, Clock clock = systemClock);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    static std::int64_t systemClock();

    template <class F>
    auto read(F&& work) {
        return run(false, std::forward<F>(work));
    }

    template <class F>
    auto write(F&& work) {
        return run(true, std::forward<F>(work));
    }

private:
    class Lease {
    public:
        Lease(Store& store, bool writing);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Connection& connection() { return *_connection; }
        void commit();

    private:
        Store& _store;
        std::unique_lock<std::mutex> _writeLock;
        std::unique_ptr<Connection> _connection;
        bool _open = false;
    };

    template <class F>
    auto run(bool writing, F&& work) {
        Lease lease(*this, writing);
        StoreTxn txn(lease.connection(), _clock());
        if constexpr (std::is_void_v<std::invoke_result_t<F, StoreTxn&>>) {
            work(txn);
            lease.commit();
        } else {
            auto result = work(txn);
            lease.commit();
            return result;
        }
    }

    std::unique_ptr<Connection> acquire();
    void release(std::unique_ptr<Connection> connection);
    void createSchema();

    std::string _path;
    Clock _clock;
    std::mutex _writeMutex;
    std::mutex _poolMutex;
    std::vector<std::unique_ptr<Connection>> _idle;
};

}  // namespace velmora::server
