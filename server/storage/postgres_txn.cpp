// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/storage/postgres_txn.h"

#include <array>
#include <charconv>

#include "server/api_error.h"

namespace velmora::server {
namespace {

// Runs the store's reads and writes as SQL inside a transaction that the caller opens and commits.
// Values go out as text parameters through param, blob and execParams, and rows come back through
// the read helpers, which pick columns by position. Changes are ordered by one counter in the meta
// table: lockCounter must come first in a write transaction, nextVersion draws stamps from it, and
// the "since" queries compare against them. Pruning old deletions raises the cursor floor, which
// marks how far back that history is no longer complete.
constexpr const char* userColumns =
    "SELECT id, email, display_name, password_hash, default_list_id FROM users ";

// Starts from members, so a list appears only through a membership row. The column order is the
// one readAccess expects.
constexpr const char* accessColumns =
    "SELECT l.id, l.owner_id, l.name, l.version, m.role, m.granted FROM members m "
    "JOIN lists l ON l.id = m.list_id ";

// Has no SELECT, so that tasksChangedSince can use it in both halves of its UNION. Queries must
// name the tasks table t, and readTask relies on this order.
constexpr const char* taskColumns =
    "t.list_id, t.created, t.modified, t.completed, t.priority, t.name, t.fields, t.deleted";

std::string text(const pqxx::field& field) {
    return std::string(field.c_str(), field.size());
}

// Keeps NULL apart from empty text, which text() alone would not.
std::optional<std::string> optionalText(const pqxx::field& field) {
    return field.is_null() ? std::nullopt : std::optional(text(field));
}

// Throws on NULL, so it suits only columns and aggregates that always have a value; the others go
// through optionalInteger.
std::int64_t integer(const pqxx::field& field) {
    return field.as<std::int64_t>();
}

std::optional<std::int64_t> optionalInteger(const pqxx::field& field) {
    return field.is_null() ? std::nullopt : std::optional(integer(field));
}

// Must match userColumns. Display name and password hash are both optional text, so swapping them
// would compile and go unnoticed.
User readUser(const pqxx::row& row) {
    return User{text(row[0]), text(row[1]), optionalText(row[2]), optionalText(row[3]),
                text(row[4])};
}

ListAccess readAccess(const pqxx::row& row) {
    return ListAccess{TodoList{text(row[0]), text(row[1]), text(row[2]), integer(row[3])},
                      text(row[4]), integer(row[5])};
}

Task readTask(const pqxx::row& row) {
    Task task;
    task.listId = text(row[0]);
    task.created = integer(row[1]);
    task.modified = integer(row[2]);
    task.completed = optionalInteger(row[3]);
    task.priority = row[4].is_null() ? std::nullopt : std::optional(row[4].as<double>());
    task.name = text(row[5]);
    task.fields = text(row[6]);
    task.deleted = row[7].as<bool>();
    return task;
}

std::vector<Task> readTasks(const pqxx::result& rows) {
    std::vector<Task> tasks;
    tasks.reserve(rows.size());
    for (const auto& row : rows) {
        tasks.push_back(readTask(row));
    }
    return tasks;
}

std::vector<ListAccess> readAccesses(const pqxx::result& rows) {
    std::vector<ListAccess> lists;
    for (const auto& row : rows) {
        lists.push_back(readAccess(row));
    }
    return lists;
}

// The id and the email are each unique, so there is at most one row.
std::optional<User> firstUser(const pqxx::result& rows) {
    return rows.empty() ? std::nullopt : std::optional(readUser(rows[0]));
}

}  // namespace

PostgresTxn::Param PostgresTxn::param(std::string_view text) {
    // PostgreSQL text cannot hold U+0000, and libpq would cut the value there.
    if (text.find('\0') != std::string_view::npos) {
        throw badRequest("invalid_text", "Text can't contain the character U+0000.");
    }
    return std::string(text);
}

PostgresTxn::Param PostgresTxn::param(double value) {
    std::array<char, 32> buffer;
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    return std::string(buffer.data(), end);
}

// Builds PostgreSQL's hex form for BYTEA: the bytes 10 and 255 become \x0aff. The loop variable is
// unsigned because a negative char would give a negative index after the shift. Zero bytes are
// fine here, unlike in param.
PostgresTxn::Param PostgresTxn::blob(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex = "\\x";
    for (const unsigned char byte : bytes) {
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

// The array only points into the strings of params, which must stay alive until the query returns;
// an empty optional is sent as NULL.
pqxx::result PostgresTxn::execParams(const char* sql, const std::vector<Param>& params) {
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const auto& value : params) {
        values.push_back(value ? value->c_str() : nullptr);
    }
    return _txn.exec_params(sql, pqxx::prepare::make_dynamic_params(values));
}

// Reads [0][0] without a check because the first migration inserts both keys.
std::int64_t PostgresTxn::metaValue(const char* key) {
    return integer(exec("SELECT value FROM meta WHERE key = $1", key)[0][0]);
}

// The row lock lasts until the transaction ends, so writers queue here. Under READ COMMITTED,
// statements after it see what the previous writer committed. A read-only transaction cannot take
// it.
void PostgresTxn::lockCounter() {
    exec("SELECT value FROM meta WHERE key = 'counter' FOR UPDATE");
}

std::int64_t PostgresTxn::counter() {
    return metaValue("counter");
}

// Returns the value after the increment: a counter at 41 gives 42. A rollback takes the increment
// back as well.
std::int64_t PostgresTxn::nextVersion() {
    return integer(
        exec("UPDATE meta SET value = value + 1 WHERE key = 'counter' RETURNING value")[0][0]);
}

// A client whose cursor is below this value may have missed deletions that pruneHistoryBefore has
// since removed.
std::int64_t PostgresTxn::cursorFloor() {
    return metaValue("cursor_floor");
}

std::optional<User> PostgresTxn::userById(const std::string& id) {
    static const std::string sql = std::string(userColumns) + "WHERE id = $1";
    return firstUser(exec(sql.c_str(), id));
}

// Compares the text exactly; any normalising of the address has to happen before the call.
std::optional<User> PostgresTxn::userByEmail(const std::string& email) {
    static const std::string sql = std::string(userColumns) + "WHERE email = $1";
    return firstUser(exec(sql.c_str(), email));
}

// Preferences and their version are left to the column defaults, '{}' and 0. A second user with
// the same email fails on the UNIQUE constraint.
void PostgresTxn::insertUser(const User& user) {
    exec(
        "INSERT INTO users (id, email, display_name, password_hash, default_list_id, "
        "created_at) VALUES ($1, $2, $3, $4, $5, $6)",
        user.id, user.email, user.displayName, user.passwordHash, user.defaultListId, now());
}

void PostgresTxn::setPasswordHash(const std::string& userId, const std::string& hash) {
    exec("UPDATE users SET password_hash = $2 WHERE id = $1", userId, hash);
}

// $3 fills both times, so a new token counts as just used and is not removed at once as unused.
void PostgresTxn::insertToken(const std::string& hash, const std::string& userId) {
    execParams(
        "INSERT INTO tokens (hash, user_id, created_at, last_used_at) "
        "VALUES ($1, $2, $3, $3)",
        {blob(hash), param(userId), param(now())});
}

std::optional<TokenUse> PostgresTxn::tokenUse(const std::string& hash) {
    const auto rows =
        execParams("SELECT user_id, last_used_at FROM tokens WHERE hash = $1", {blob(hash)});
    return rows.empty() ? std::nullopt
                        : std::optional(TokenUse{text(rows[0][0]), integer(rows[0][1])});
}

void PostgresTxn::touchToken(const std::string& hash) {
    execParams("UPDATE tokens SET last_used_at = $2 WHERE hash = $1", {blob(hash), param(now())});
}

void PostgresTxn::deleteToken(const std::string& hash) {
    execParams("DELETE FROM tokens WHERE hash = $1", {blob(hash)});
}

void PostgresTxn::deleteTokensOf(const std::string& userId, const std::string& keptHash) {
    execParams("DELETE FROM tokens WHERE user_id = $1 AND hash <> $2",
               {param(userId), blob(keptHash)});
}

// Strictly earlier: a token last used exactly at the moment stays.
void PostgresTxn::deleteTokensUnusedSince(std::int64_t moment) {
    exec("DELETE FROM tokens WHERE last_used_at < $1", moment);
}

// An unknown list and a list the user is not a member of both give nullopt, so callers cannot tell
// them apart.
std::optional<ListAccess> PostgresTxn::access(const std::string& listId,
                                              const std::string& userId) {
    static const std::string sql =
        std::string(accessColumns) + "WHERE m.list_id = $1 AND m.user_id = $2";
    const auto rows = exec(sql.c_str(), listId, userId);
    return rows.empty() ? std::nullopt : std::optional(readAccess(rows[0]));
}

std::vector<ListAccess> PostgresTxn::listsOf(const std::string& userId) {
    static const std::string sql =
        std::string(accessColumns) + "WHERE m.user_id = $1 ORDER BY l.seq";
    return readAccesses(exec(sql.c_str(), userId));
}

// The grant counts as a change, since a newly shared list may have an old version: with since 10,
// a list at version 5 granted at 12 is returned.
std::vector<ListAccess> PostgresTxn::listsChangedSince(const std::string& userId,
                                                       std::int64_t since) {
    static const std::string sql =
        std::string(accessColumns) +
        "WHERE m.user_id = $1 AND (l.version > $2 OR m.granted > $2) ORDER BY l.seq";
    return readAccesses(exec(sql.c_str(), userId, since));
}

// Unique per owner, so at most one row; lists stored without a client id hold NULL and never
// match.
std::optional<TodoList> PostgresTxn::listByClientId(const std::string& ownerId,
                                                    const std::string& clientId) {
    const auto rows =
        exec("SELECT id, owner_id, name, version FROM lists WHERE owner_id = $1 AND client_id = $2",
             ownerId, clientId);
    if (rows.empty()) {
        return std::nullopt;
    }
    const auto row = rows[0];
    return TodoList{text(row[0]), text(row[1]), text(row[2]), integer(row[3])};
}

std::size_t PostgresTxn::ownedListCount(const std::string& ownerId) {
    return static_cast<std::size_t>(
        integer(exec("SELECT COUNT(*) FROM lists WHERE owner_id = $1", ownerId)[0][0]));
}

// Adds no membership. Until insertMember runs for the owner, access and listsOf do not find the
// list.
void PostgresTxn::insertList(const TodoList& list, const std::optional<std::string>& clientId) {
    exec("INSERT INTO lists (id, owner_id, name, version, client_id) VALUES ($1, $2, $3, $4, $5)",
         list.id, list.ownerId, list.name, list.version, clientId);
}

void PostgresTxn::updateList(const TodoList& list) {
    exec("UPDATE lists SET name = $2, version = $3 WHERE id = $1", list.id, list.name,
         list.version);
}

// Memberships and tasks go with the list by cascade, so anyone who needs the members, for instance
// for recordLoss, must read them first. Loss records have no foreign key and stay.
void PostgresTxn::deleteList(const std::string& listId) {
    exec("DELETE FROM lists WHERE id = $1", listId);
}

// False sorts before true, so DESC puts the owner first. Equal grants fall back to the email in
// byte order, independent of the database's locale.
std::vector<Member> PostgresTxn::members(const std::string& listId) {
    const auto rows = exec(
        "SELECT u.id, u.email, m.role, u.display_name FROM members m "
        "JOIN users u ON u.id = m.user_id WHERE m.list_id = $1 "
        "ORDER BY m.role = 'owner' DESC, m.granted, u.email COLLATE \"C\"",
        listId);
    std::vector<Member> members;
    for (const auto& row : rows) {
        members.push_back(Member{text(row[0]), text(row[1]), text(row[2]), optionalText(row[3])});
    }
    return members;
}

void PostgresTxn::insertMember(const std::string& listId, const std::string& userId,
                               std::string_view role, std::int64_t granted) {
    exec("INSERT INTO members (list_id, user_id, role, granted) VALUES ($1, $2, $3, $4)", listId,
         userId, role, granted);
}

void PostgresTxn::deleteMember(const std::string& listId, const std::string& userId) {
    exec("DELETE FROM members WHERE list_id = $1 AND user_id = $2", listId, userId);
}

// The version serves the "since" queries, while lost_at is clock time and decides when the record
// is pruned.
void PostgresTxn::recordLoss(const std::string& userId, const std::string& listId,
                             std::int64_t version) {
    exec("INSERT INTO lost_lists (user_id, list_id, version, lost_at) VALUES ($1, $2, $3, $4)",
         userId, listId, version, now());
}

// A list lost more than once appears once, placed by its latest loss: losses of A at 12 and 20 and
// of B at 15 give B, A. Current membership is not checked, so a list regained later is still
// included.
std::vector<std::string> PostgresTxn::listsLostSince(const std::string& userId,
                                                     std::int64_t since) {
    const auto rows = exec(
        "SELECT list_id FROM lost_lists WHERE user_id = $1 AND version > $2 "
        "GROUP BY list_id ORDER BY MAX(version)",
        userId, since);
    std::vector<std::string> ids;
    for (const auto& row : rows) {
        ids.push_back(text(row[0]));
    }
    return ids;
}

// Returns tombstones too; callers must look at the deleted flag.
std::optional<Task> PostgresTxn::task(const std::string& listId, std::int64_t created) {
    static const std::string sql = std::string("SELECT ") + taskColumns +
                                   " FROM tasks t WHERE t.list_id = $1 AND t.created = $2";
    const auto rows = exec(sql.c_str(), listId, created);
    return rows.empty() ? std::nullopt : std::optional(readTask(rows[0]));
}

// Replaces the whole row without comparing modified, so conflicts must be settled before the call.
// A deletion is stored the same way, with deleted set, and changed_at then starts the wait for
// pruning.
void PostgresTxn::putTask(const Task& task) {
    exec(
        "INSERT INTO tasks (list_id, created, modified, completed, priority, name, fields, "
        "deleted, changed_at) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9) "
        "ON CONFLICT (list_id, created) DO UPDATE SET modified = excluded.modified, "
        "completed = excluded.completed, priority = excluded.priority, name = excluded.name, "
        "fields = excluded.fields, deleted = excluded.deleted, changed_at = excluded.changed_at",
        task.listId, task.created, task.modified, task.completed, task.priority, task.name,
        task.fields, task.deleted, now());
}

std::vector<Task> PostgresTxn::liveTasksOf(const std::string& userId) {
    static const std::string sql = std::string("SELECT ") + taskColumns +
                                   " FROM members m JOIN tasks t ON t.list_id = m.list_id "
                                   "WHERE m.user_id = $1 AND NOT t.deleted "
                                   "ORDER BY t.list_id COLLATE \"C\", t.created";
    return readTasks(exec(sql.c_str(), userId));
}

// The first half covers lists the user already had and returns each newer task, tombstones
// included. The second covers lists granted after the cursor and returns all live tasks, however
// old, plus newer tombstones. With since 10 and a grant at 12, a live task modified at 4 is sent
// and a tombstone from 4 is not. A grant is in one half or the other, so UNION ALL gives no
// duplicates.
std::vector<Task> PostgresTxn::tasksChangedSince(const std::string& userId, std::int64_t since) {
    static const std::string sql =
        std::string("SELECT ") + taskColumns +
        " FROM members m JOIN tasks t ON t.list_id = m.list_id AND t.modified > $2 "
        "WHERE m.user_id = $1 AND m.granted <= $2 "
        "UNION ALL SELECT " +
        taskColumns +
        " FROM members m JOIN tasks t ON t.list_id = m.list_id "
        "WHERE m.user_id = $1 AND m.granted > $2 AND (NOT t.deleted OR t.modified > $2)";
    return readTasks(exec(sql.c_str(), userId, since));
}

// An unknown user gives an empty object, as preferencesVersion gives 0.
Json PostgresTxn::preferences(const std::string& userId) {
    const auto rows = exec("SELECT preferences FROM users WHERE id = $1", userId);
    return rows.empty() ? Json::object() : parseJson(text(rows[0][0]));
}

std::int64_t PostgresTxn::preferencesVersion(const std::string& userId) {
    const auto rows = exec("SELECT preferences_version FROM users WHERE id = $1", userId);
    return rows.empty() ? 0 : integer(rows[0][0]);
}

void PostgresTxn::setPreferences(const std::string& userId, const Json& preferences,
                                 std::int64_t version) {
    exec("UPDATE users SET preferences = $2, preferences_version = $3 WHERE id = $1", userId,
         dumpJson(preferences), version);
}

// Finds the highest stamp among the losses and tombstones about to go, before deleting them by the
// same conditions. MAX over no rows is NULL, meaning there is nothing to prune.
void PostgresTxn::pruneHistoryBefore(std::int64_t moment) {
    const auto newest = exec(
        "SELECT MAX(v) FROM (SELECT MAX(version) AS v FROM lost_lists WHERE lost_at < $1 "
        "UNION ALL SELECT MAX(modified) FROM tasks WHERE deleted AND changed_at < $1) AS found",
        moment);
    const auto floor = optionalInteger(newest[0][0]);
    if (!floor) {
        return;
    }
    exec("DELETE FROM lost_lists WHERE lost_at < $1", moment);
    exec("DELETE FROM tasks WHERE deleted AND changed_at < $1", moment);
    // Never lowers the floor: pruning stamps 7 and 9 raises a floor of 5 to 9 but leaves one of 12
    // as it is. Being in the same transaction as the deletes, it cannot lag behind them.
    exec("UPDATE meta SET value = GREATEST(value, $1) WHERE key = 'cursor_floor'", *floor);
}

}  // namespace velmora::server
