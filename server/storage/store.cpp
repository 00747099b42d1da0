// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/storage/store.h"

#include <sys/stat.h>

#include <chrono>
#include <mutex>

#include "server/storage/postgres_store.h"
#include "server/storage/sqlite.h"

namespace velmora::server {
namespace {

/// The schema steps in order; a database records the last one applied in its user_version.
/// Never change a step that has shipped: add the next one.
constexpr const char* migrations[] = {
    R"sql(
CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;
INSERT OR IGNORE INTO meta (key, value) VALUES ('counter', 0), ('cursor_floor', 0);
CREATE TABLE IF NOT EXISTS users (
  id TEXT PRIMARY KEY,
  email TEXT NOT NULL UNIQUE,
  password_hash TEXT,
  display_name TEXT,
  default_list_id TEXT NOT NULL,
  preferences TEXT NOT NULL DEFAULT '{}',
  preferences_version INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS tokens (
  hash BLOB PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  created_at INTEGER NOT NULL) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS lists (
  id TEXT PRIMARY KEY,
  owner_id TEXT NOT NULL REFERENCES users (id),
  name TEXT NOT NULL,
  version INTEGER NOT NULL,
  client_id TEXT,
  UNIQUE (owner_id, client_id));
CREATE TABLE IF NOT EXISTS members (
  list_id TEXT NOT NULL REFERENCES lists (id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users (id),
  role TEXT NOT NULL,
  granted INTEGER NOT NULL,
  PRIMARY KEY (list_id, user_id)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS members_by_user ON members (user_id);
CREATE TABLE IF NOT EXISTS tasks (
  list_id TEXT NOT NULL REFERENCES lists (id) ON DELETE CASCADE,
  created INTEGER NOT NULL,
  modified INTEGER NOT NULL,
  completed INTEGER,
  priority REAL,
  name TEXT NOT NULL,
  fields TEXT NOT NULL,
  deleted INTEGER NOT NULL,
  changed_at INTEGER NOT NULL,
  PRIMARY KEY (list_id, created));
CREATE INDEX IF NOT EXISTS tasks_by_modified ON tasks (list_id, modified);
CREATE TABLE IF NOT EXISTS lost_lists (
  user_id TEXT NOT NULL,
  list_id TEXT NOT NULL,
  version INTEGER NOT NULL,
  lost_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS lost_by_user ON lost_lists (user_id, version);
)sql",
    // Tokens learn when they were last used, counted from their creation.
    R"sql(
ALTER TABLE tokens ADD COLUMN last_used_at INTEGER NOT NULL DEFAULT 0;
UPDATE tokens SET last_used_at = created_at;
CREATE INDEX IF NOT EXISTS tokens_by_user ON tokens (user_id);
)sql",
};

// The step at index i brings a database to version i + 1, so the two steps above give version 2.
constexpr int schemaVersion = static_cast<int>(std::size(migrations));

/// The database and its journal files hold password and token hashes: owner only, whatever
/// mode an existing file had.
void restrictFileModes(const std::string& path) {
    // The empty suffix stands for the database file itself. The result of chmod isn't checked, so
    // a side file that doesn't exist is no error; SQLite gives side files it creates later the
    // mode of the database file.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        chmod((path + suffix).c_str(), S_IRUSR | S_IWUSR);
    }
}

// readUser reads these columns by position, so both must change together. The trailing space lets
// a WHERE clause be appended directly.
constexpr const char* userColumns =
    "SELECT id, email, display_name, password_hash, default_list_id FROM users ";

// readTask depends on this order. The columns need a tasks table aliased as t, and the caller adds
// SELECT and the spaces around them.
constexpr const char* taskColumns =
    "t.list_id, t.created, t.modified, t.completed, t.priority, t.name, t.fields, t.deleted";

User readUser(const Statement& row) {
    return User{row.text(0), row.text(1), row.optionalText(2), row.optionalText(3), row.text(4)};
}

// Expects the list's id, owner, name and version in columns 0 to 3, then the member's role and the
// version at which access was granted. The queries in access, listsOf and listsChangedSince must
// keep that order.
ListAccess readAccess(const Statement& row) {
    return ListAccess{TodoList{row.text(0), row.text(1), row.text(2), row.integer(3)}, row.text(4),
                      row.integer(5)};
}

// The first argument is the column where the task starts: with 2, the list id is read from column
// 2 and the deleted flag from column 9.
Task readTask(const Statement& row, int first = 0) {
    Task task;
    task.listId = row.text(first);
    task.created = row.integer(first + 1);
    task.modified = row.integer(first + 2);
    task.completed = row.optionalInteger(first + 3);
    task.priority = row.optionalReal(first + 4);
    task.name = row.text(first + 5);
    task.fields = row.text(first + 6);
    task.deleted = row.integer(first + 7) != 0;
    return task;
}

// Takes the statement as a temporary, which is reset once the caller's expression ends and the
// rows have been copied out.
std::vector<Task> readTasks(Statement&& rows) {
    std::vector<Task> tasks;
    while (rows.step()) {
        tasks.push_back(readTask(rows));
    }
    return tasks;
}

std::vector<ListAccess> readAccesses(Statement&& rows) {
    std::vector<ListAccess> lists;
    while (rows.step()) {
        lists.push_back(readAccess(rows));
    }
    return lists;
}

// Looks at one row only, which is enough because its callers search by id or email and both are
// unique.
std::optional<User> firstUser(Statement&& rows) {
    return rows.step() ? std::optional(readUser(rows)) : std::nullopt;
}

}  // namespace

/// One transaction on an SQLite connection.
class SqliteTxn final : public StoreTxn {
public:
    // Beginning, committing and rolling back are left to the Lease; this class only runs
    // statements on the connection it is lent, which must outlive it.
    SqliteTxn(Connection& connection, std::int64_t now) : StoreTxn(now), _db(connection) {}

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
    Connection& _db;
};

/// The SQLite database of the server (WAL), shared by all request threads. Reads run in
/// parallel on pooled connections; writes are serialised, each in one immediate transaction.
class SqliteStore final : public Store {
public:
    SqliteStore(std::string path, Clock clock);

protected:
    void transact(bool writing, const Work& work) override;

private:
    // One transaction on a pooled connection: the constructor begins it, commit() ends it, and the
    // destructor rolls back whatever wasn't committed. Leaving early through an exception
    // therefore undoes the work.
    class Lease {
    public:
        Lease(SqliteStore& store, bool writing);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Connection& connection() { return *_connection; }
        void commit();

    private:
        SqliteStore& _store;
        // Holds no mutex for a read. Members are destroyed in reverse order, so the connection is
        // gone or back in the pool before the next writer may start.
        std::unique_lock<std::mutex> _writeLock;
        std::unique_ptr<Connection> _connection;
        bool _open = false;
    };

    std::unique_ptr<Connection> acquire();
    void release(std::unique_ptr<Connection> connection);
    void migrate();

    std::string _path;
    Clock _clock;
    // Held by a writer for its whole transaction, whereas _poolMutex is held only while _idle is
    // touched. A writer takes this one first, then the pool's; keep that order to avoid a
    // deadlock.
    std::mutex _writeMutex;
    std::mutex _poolMutex;
    // Connections ready for reuse, the last returned being handed out first. A new one is opened
    // only when this is empty, so the pool grows no larger than the highest number in use at once.
    std::vector<std::unique_ptr<Connection>> _idle;
};

std::int64_t SqliteTxn::counter() {
    auto row = _db.query("SELECT value FROM meta WHERE key = 'counter'");
    // The result of step() needs no check, because the first schema step inserts both the counter
    // and the cursor_floor row.
    row.step();
    return row.integer(0);
}

// RETURNING gives the value after the increment: a stored 41 becomes 42 and 42 is returned. The
// increment belongs to the transaction, so a rollback takes the number back too. It writes, so it
// needs a writing transaction.
std::int64_t SqliteTxn::nextVersion() {
    auto row = _db.query("UPDATE meta SET value = value + 1 WHERE key = 'counter' RETURNING value");
    row.step();
    const auto version = row.integer(0);
    // Runs the update to its end; the version must be read before this, as the row is gone
    // afterwards.
    row.run();
    return version;
}

// The highest version whose history pruneHistoryBefore has removed. With a floor of 40, a caller
// asking for changes since 40 misses nothing, but one asking since 39 may never hear of a deletion
// made at 40.
std::int64_t SqliteTxn::cursorFloor() {
    auto row = _db.query("SELECT value FROM meta WHERE key = 'cursor_floor'");
    row.step();
    return row.integer(0);
}

std::optional<User> SqliteTxn::userById(const std::string& id) {
    // Built once and shared by all threads. The connection's cache compares the SQL text, not the
    // pointer, so each connection still prepares it once.
    static const std::string sql = std::string(userColumns) + "WHERE id = ?1";
    return firstUser(_db.query(sql.c_str(), id));
}

std::optional<User> SqliteTxn::userByEmail(const std::string& email) {
    static const std::string sql = std::string(userColumns) + "WHERE email = ?1";
    return firstUser(_db.query(sql.c_str(), email));
}

// Preferences and their version take the schema's defaults, an empty object and 0. The default
// list id has no foreign key, so the user can be inserted before that list; the list itself needs
// its owner to exist first.
void SqliteTxn::insertUser(const User& user) {
    _db.query(
           "INSERT INTO users (id, email, display_name, password_hash, default_list_id, "
           "created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
           user.id, user.email, user.displayName, user.passwordHash, user.defaultListId, _now)
        .run();
}

void SqliteTxn::setPasswordHash(const std::string& userId, const std::string& hash) {
    _db.query("UPDATE users SET password_hash = ?2 WHERE id = ?1", userId, hash).run();
}

// The hash is bound separately as a blob, here and in the other token methods. Passed to query()
// it would be bound as text, and SQLite never treats text as equal to a blob, so lookups would
// find nothing. Parameter 3 fills both times, so a new token counts as used at its creation.
void SqliteTxn::insertToken(const std::string& hash, const std::string& userId) {
    auto statement = _db.query(
        "INSERT INTO tokens (hash, user_id, created_at, last_used_at) VALUES (?1, ?2, ?3, ?3)");
    statement.bindBlob(1, hash).bind(2, userId).bind(3, _now).run();
}

std::optional<TokenUse> SqliteTxn::tokenUse(const std::string& hash) {
    auto row = _db.query("SELECT user_id, last_used_at FROM tokens WHERE hash = ?1");
    row.bindBlob(1, hash);
    return row.step() ? std::optional(TokenUse{row.text(0), row.integer(1)}) : std::nullopt;
}

void SqliteTxn::touchToken(const std::string& hash) {
    auto statement = _db.query("UPDATE tokens SET last_used_at = ?2 WHERE hash = ?1");
    statement.bindBlob(1, hash).bind(2, _now).run();
}

void SqliteTxn::deleteToken(const std::string& hash) {
    auto statement = _db.query("DELETE FROM tokens WHERE hash = ?1");
    statement.bindBlob(1, hash).run();
}

// The kept hash must be bound as a blob as well: as text it would differ from every stored hash,
// and the token to be kept would be deleted with the rest.
void SqliteTxn::deleteTokensOf(const std::string& userId, const std::string& keptHash) {
    auto statement = _db.query("DELETE FROM tokens WHERE user_id = ?1 AND hash <> ?2");
    statement.bind(1, userId).bindBlob(2, keptHash).run();
}

// The comparison is strict, so a token last used exactly at the moment stays.
void SqliteTxn::deleteTokensUnusedSince(std::int64_t moment) {
    _db.query("DELETE FROM tokens WHERE last_used_at < ?1", moment).run();
}

// Access comes from the members table alone. An unknown list and a list the user isn't a member of
// both give nullopt, and an owner needs a member row like anyone else.
std::optional<ListAccess> SqliteTxn::access(const std::string& listId, const std::string& userId) {
    auto row = _db.query(
        "SELECT l.id, l.owner_id, l.name, l.version, m.role, m.granted FROM members m "
        "JOIN lists l ON l.id = m.list_id WHERE m.list_id = ?1 AND m.user_id = ?2",
        listId, userId);
    return row.step() ? std::optional(readAccess(row)) : std::nullopt;
}

// A new row gets a rowid above the largest one present, so lists come in the order they were
// inserted.
std::vector<ListAccess> SqliteTxn::listsOf(const std::string& userId) {
    return readAccesses(
        _db.query("SELECT l.id, l.owner_id, l.name, l.version, m.role, m.granted FROM members m "
                  "JOIN lists l ON l.id = m.list_id WHERE m.user_id = ?1 ORDER BY l.rowid",
                  userId));
}

// A fresh grant counts as a change even if the list itself is old. With since at 10, a list of
// version 4 granted at 12 is returned, while one of version 4 granted at 7 is not.
std::vector<ListAccess> SqliteTxn::listsChangedSince(const std::string& userId,
                                                     std::int64_t since) {
    return readAccesses(
        _db.query("SELECT l.id, l.owner_id, l.name, l.version, m.role, m.granted FROM members m "
                  "JOIN lists l ON l.id = m.list_id WHERE m.user_id = ?1 "
                  "AND (l.version > ?2 OR m.granted > ?2) ORDER BY l.rowid",
                  userId, since));
}

// The schema's unique pair of owner and client id allows at most one match. Lists stored without a
// client id never match, and any number of them may exist, since NULLs don't collide.
std::optional<TodoList> SqliteTxn::listByClientId(const std::string& ownerId,
                                                  const std::string& clientId) {
    auto row = _db.query(
        "SELECT id, owner_id, name, version FROM lists WHERE owner_id = ?1 AND client_id = ?2",
        ownerId, clientId);
    return row.step()
               ? std::optional(TodoList{row.text(0), row.text(1), row.text(2), row.integer(3)})
               : std::nullopt;
}

std::size_t SqliteTxn::ownedListCount(const std::string& ownerId) {
    auto row = _db.query("SELECT COUNT(*) FROM lists WHERE owner_id = ?1", ownerId);
    row.step();
    return static_cast<std::size_t>(row.integer(0));
}

// Adds no member row, so even the owner can't reach the list through access() or listsOf() until
// insertMember is called. Repeating an owner's client id throws.
void SqliteTxn::insertList(const TodoList& list, const std::optional<std::string>& clientId) {
    _db.query(
           "INSERT INTO lists (id, owner_id, name, version, client_id) VALUES (?1, ?2, ?3, ?4, ?5)",
           list.id, list.ownerId, list.name, list.version, clientId)
        .run();
}

// Writes just the name and version; a changed ownerId is ignored. The caller supplies the new
// version, without which listsChangedSince wouldn't report the change.
void SqliteTxn::updateList(const TodoList& list) {
    _db.query("UPDATE lists SET name = ?2, version = ?3 WHERE id = ?1", list.id, list.name,
              list.version)
        .run();
}

// Foreign keys remove the list's members and tasks with it, so the members must be read beforehand
// if their loss is to be recorded. Rows in lost_lists have no foreign key and survive.
void SqliteTxn::deleteList(const std::string& listId) {
    _db.query("DELETE FROM lists WHERE id = ?1", listId).run();
}

// The comparison with 'owner' yields 1 or 0, so sorting it in descending order puts the owner
// first. The rest follow by time of grant, with the email breaking ties.
std::vector<Member> SqliteTxn::members(const std::string& listId) {
    auto rows = _db.query(
        "SELECT u.id, u.email, m.role, u.display_name FROM members m "
        "JOIN users u ON u.id = m.user_id WHERE m.list_id = ?1 "
        "ORDER BY m.role = 'owner' DESC, m.granted, u.email",
        listId);
    std::vector<Member> members;
    while (rows.step()) {
        members.push_back(Member{rows.text(0), rows.text(1), rows.text(2), rows.optionalText(3)});
    }
    return members;
}

// The list and the user must already exist. A second row for the same pair throws instead of
// changing the role.
void SqliteTxn::insertMember(const std::string& listId, const std::string& userId,
                             std::string_view role, std::int64_t granted) {
    _db.query("INSERT INTO members (list_id, user_id, role, granted) VALUES (?1, ?2, ?3, ?4)",
              listId, userId, role, granted)
        .run();
}

// Leaves no trace for syncing: unless recordLoss is called too, listsLostSince can't report the
// lost list.
void SqliteTxn::deleteMember(const std::string& listId, const std::string& userId) {
    _db.query("DELETE FROM members WHERE list_id = ?1 AND user_id = ?2", listId, userId).run();
}

// Stores two measures: the version is compared with callers' cursors, and the clock time decides
// when the row may be pruned.
void SqliteTxn::recordLoss(const std::string& userId, const std::string& listId,
                           std::int64_t version) {
    _db.query("INSERT INTO lost_lists (user_id, list_id, version, lost_at) VALUES (?1, ?2, ?3, ?4)",
              userId, listId, version, _now)
        .run();
}

// Repeated losses of one list are merged: losses at versions 5 and 9 give a single id, placed by
// the 9. The members table isn't consulted, so a list the user has rejoined since is returned too.
std::vector<std::string> SqliteTxn::listsLostSince(const std::string& userId, std::int64_t since) {
    auto rows = _db.query(
        "SELECT list_id FROM lost_lists WHERE user_id = ?1 AND version > ?2 "
        "GROUP BY list_id ORDER BY MAX(version)",
        userId, since);
    std::vector<std::string> ids;
    while (rows.step()) {
        ids.push_back(rows.text(0));
    }
    return ids;
}

// Deleted tasks are returned as well, with their flag set, as long as pruning hasn't removed the
// row.
std::optional<Task> SqliteTxn::task(const std::string& listId, std::int64_t created) {
    static const std::string sql = std::string("SELECT ") + taskColumns +
                                   " FROM tasks t WHERE t.list_id = ?1 AND t.created = ?2";
    auto row = _db.query(sql.c_str(), listId, created);
    return row.step() ? std::optional(readTask(row)) : std::nullopt;
}

// The list id and created value identify a task; a second put with the same pair overwrites
// everything else, without comparing modified values. Deleting is a put with the deleted flag set,
// which keeps the row so that tasksChangedSince can pass the deletion on. The change time restarts
// with each put, and pruning goes by it.
void SqliteTxn::putTask(const Task& task) {
    _db.query(
           "INSERT INTO tasks (list_id, created, modified, completed, priority, name, fields, "
           "deleted, changed_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9) "
           "ON CONFLICT (list_id, created) DO UPDATE SET modified = excluded.modified, "
           "completed = excluded.completed, priority = excluded.priority, name = excluded.name, "
           "fields = excluded.fields, deleted = excluded.deleted, changed_at = excluded.changed_at",
           task.listId, task.created, task.modified, task.completed, task.priority, task.name,
           task.fields, task.deleted, _now)
        .run();
}

std::vector<Task> SqliteTxn::liveTasksOf(const std::string& userId) {
    static const std::string sql = std::string("SELECT ") + taskColumns +
                                   " FROM members m JOIN tasks t ON t.list_id = m.list_id "
                                   "WHERE m.user_id = ?1 AND t.deleted = 0 "
                                   "ORDER BY t.list_id, t.created";
    return readTasks(_db.query(sql.c_str(), userId));
}

// The first half serves lists the user already had at the cursor, the second those granted after
// it. With since at 10, a list granted at 7 yields tasks modified after 10, deleted ones included.
// A list granted at 12 yields all live tasks, even one modified at 3, plus deletions after 10. A
// membership falls in one half only, so UNION ALL brings no duplicates.
std::vector<Task> SqliteTxn::tasksChangedSince(const std::string& userId, std::int64_t since) {
    static const std::string sql =
        std::string("SELECT ") + taskColumns +
        " FROM members m JOIN tasks t ON t.list_id = m.list_id AND t.modified > ?2 "
        "WHERE m.user_id = ?1 AND m.granted <= ?2 "
        "UNION ALL SELECT " +
        taskColumns +
        " FROM members m JOIN tasks t ON t.list_id = m.list_id "
        "WHERE m.user_id = ?1 AND m.granted > ?2 AND (t.deleted = 0 OR t.modified > ?2)";
    return readTasks(_db.query(sql.c_str(), userId, since));
}

// An unknown user gives an empty object, and preferencesVersion likewise gives 0 instead of
// failing.
Json SqliteTxn::preferences(const std::string& userId) {
    auto row = _db.query("SELECT preferences FROM users WHERE id = ?1", userId);
    return row.step() ? parseJson(row.text(0)) : Json::object();
}

std::int64_t SqliteTxn::preferencesVersion(const std::string& userId) {
    auto row = _db.query("SELECT preferences_version FROM users WHERE id = ?1", userId);
    return row.step() ? row.integer(0) : 0;
}

// One UPDATE sets both, so the preferences and their version can't drift apart. An unknown user
// changes nothing and raises no error.
void SqliteTxn::setPreferences(const std::string& userId, const Json& preferences,
                               std::int64_t version) {
    _db.query("UPDATE users SET preferences = ?2, preferences_version = ?3 WHERE id = ?1", userId,
              dumpJson(preferences), version)
        .run();
}

void SqliteTxn::pruneHistoryBefore(std::int64_t moment) {
    // The newest version about to go must be found before the deletes, since the rows that hold it
    // vanish. If the old rows are a loss at 18 and a deleted task modified at 25, the floor
    // becomes 25.
    auto newest = _db.query(
        "SELECT MAX(v) FROM (SELECT MAX(version) AS v FROM lost_lists WHERE lost_at < ?1 "
        "UNION ALL SELECT MAX(modified) FROM tasks WHERE deleted = 1 AND changed_at < ?1)",
        moment);
    newest.step();
    const auto floor = newest.optionalInteger(0);
    newest.run();
    // MAX over no rows is NULL, which means there is nothing old enough to prune and the floor
    // stays as it is.
    if (!floor) {
        return;
    }
    _db.query("DELETE FROM lost_lists WHERE lost_at < ?1", moment).run();
    _db.query("DELETE FROM tasks WHERE deleted = 1 AND changed_at < ?1", moment).run();
    // Taking the larger value keeps the floor from moving back: with 30 stored and 25 found, it
    // stays 30.
    _db.query("UPDATE meta SET value = MAX(value, ?1) WHERE key = 'cursor_floor'", *floor).run();
}

// Writers queue on the mutex before taking a connection. BEGIN IMMEDIATE then claims SQLite's
// write lock at once, so a transaction that reads first can't fail later when it turns to writing.
// Readers use a plain BEGIN and don't wait for the mutex.
SqliteStore::Lease::Lease(SqliteStore& store, bool writing) : _store(store) {
    if (writing) {
        _writeLock = std::unique_lock(store._writeMutex);
    }
    _connection = store.acquire();
    // If this throws, the destructor doesn't run; the members are destroyed instead, which closes
    // the connection and frees the mutex.
    _connection->exec(writing ? "BEGIN IMMEDIATE" : "BEGIN");
    _open = true;
}

SqliteStore::Lease::~Lease() {
    if (_open) {
        try {
            _connection->exec("ROLLBACK");
        } catch (const SqliteError&) {
            // A failed rollback leaves the connection unusable; let it go instead of pooling it.
            return;
        }
    }
    _store.release(std::move(_connection));
}

void SqliteStore::Lease::commit() {
    _connection->exec("COMMIT");
    // Cleared only after COMMIT succeeds, so a failed commit is still rolled back by the
    // destructor.
    _open = false;
}

SqliteStore::SqliteStore(std::string path, Clock clock)
    : _path(std::move(path)), _clock(std::move(clock)) {
    try {
        migrate();
    } catch (const SqliteError& e) {
        throw SqliteError(_path + ": " + e.what());
    }
    // Comes after migrate(), because opening the connection there creates the file if it was
    // missing.
    restrictFileModes(_path);
}

void SqliteStore::transact(bool writing, const Work& work) {
    Lease lease(*this, writing);
    // The clock is read once the lease is held, so time spent waiting for other writers doesn't
    // make the transaction's now stale. An exception from work skips the commit, and the lease
    // rolls back.
    SqliteTxn txn(lease.connection(), _clock());
    work(txn);
    lease.commit();
}

/// Applies the steps the database lacks, each with its version in one transaction.
void SqliteStore::migrate() {
    auto connection = acquire();
    // The journal mode can't be switched to WAL inside a transaction, so this precedes the steps.
    connection->exec("PRAGMA journal_mode = WAL");
    auto version = connection->query("PRAGMA user_version");
    version.step();
    const auto found = version.integer(0);
    // Finishes the read so that it doesn't stay open while the steps run.
    version.run();
    if (found > schemaVersion) {
        throw SqliteError("the database " + _path + " was written by a newer server (schema " +
                          std::to_string(found) + ", this server knows " +
                          std::to_string(schemaVersion) + ")");
    }
    // A new file has version 0 and gets every step. A database at version 1 runs only
    // migrations[1] and is then marked 2.
    for (auto step = found; step < schemaVersion; ++step) {
        connection->exec("BEGIN IMMEDIATE");
        try {
            connection->exec(migrations[step]);
            connection->exec(("PRAGMA user_version = " + std::to_string(step + 1)).c_str());
            connection->exec("COMMIT");
        } catch (...) {
            connection->exec("ROLLBACK");
            throw;
        }
    }
    release(std::move(connection));
}

std::unique_ptr<Connection> SqliteStore::acquire() {
    {
        std::lock_guard lock(_poolMutex);
        if (!_idle.empty()) {
            auto connection = std::move(_idle.back());
            _idle.pop_back();
            return connection;
        }
    }
    // Opened after the pool lock is released, so a slow open doesn't hold up other threads.
    return std::make_unique<Connection>(_path);
}

void SqliteStore::release(std::unique_ptr<Connection> connection) {
    std::lock_guard lock(_poolMutex);
    _idle.push_back(std::move(connection));
}

// Milliseconds since the Unix epoch, from the wall clock, so it can jump when the system time is
// set.
std::int64_t Store::systemClock() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The match is case-sensitive, and openStore takes any location without one of these prefixes as
// an SQLite file path.
bool isPostgresLocation(std::string_view location) {
    return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

std::unique_ptr<Store> openStore(const std::string& location, Store::Clock clock) {
    if (isPostgresLocation(location)) {
        return openPostgresStore(location, std::move(clock));
    }
    return std::make_unique<SqliteStore>(location, std::move(clock));
}

}  // namespace velmora::server
