// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/storage/sqlite.h"

namespace velmora::server {

// Resetting ends any unfinished read, and clearing is a separate step because a reset keeps the
// bound values. The statement isn't finalised here: the connection's cache owns it. A moved-from
// object holds null and does nothing.
Statement::~Statement() {
    if (_statement) {
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }
}

void Statement::check(int rc) const {
    if (rc != SQLITE_OK) {
        throw SqliteError(sqlite3_errmsg(db()));
    }
}

Statement& Statement::bind(int index, std::int64_t value) {
    check(sqlite3_bind_int64(_statement, index, value));
    return *this;
}

Statement& Statement::bind(int index, double value) {
    check(sqlite3_bind_double(_statement, index, value));
    return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go before the
    // statement runs.
    check(sqlite3_bind_text64(_statement, index, text.data(), text.size(), SQLITE_TRANSIENT,
                              SQLITE_UTF8));
    return *this;
}

Statement& Statement::bindBlob(int index, std::string_view bytes) {
    check(sqlite3_bind_blob64(_statement, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bind(int index, std::nullopt_t) {
    check(sqlite3_bind_null(_statement, index));
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(_statement);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    // Anything but a row or the end throws, including a lock still busy after the timeout.
    throw SqliteError(sqlite3_errmsg(db()));
}

void Statement::run() {
    while (step()) {
    }
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(_statement, column) == SQLITE_NULL;
}

std::int64_t Statement::integer(int column) const {
    // NULL reads as 0 here; optionalInteger tells the two apart.
    return sqlite3_column_int64(_statement, column);
}

std::optional<std::int64_t> Statement::optionalInteger(int column) const {
    return isNull(column) ? std::nullopt : std::optional(integer(column));
}

std::optional<double> Statement::optionalReal(int column) const {
    return isNull(column) ? std::nullopt : std::optional(sqlite3_column_double(_statement, column));
}

std::string Statement::text(int column) const {
    // The text must be fetched before its size, since fetching may convert the value and change
    // its length. The pointer is valid only until the next step or reset, hence the copy.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
    return data ? std::string(data,
                              static_cast<std::size_t>(sqlite3_column_bytes(_statement, column)))
                : std::string();
}

std::optional<std::string> Statement::optionalText(int column) const {
    return isNull(column) ? std::nullopt : std::optional(text(column));
}

Connection::Connection(const std::string& path) {
    const int rc =
        sqlite3_open_v2(path.c_str(), &_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle, which carries the message and must be
        // closed here because the destructor won't run.
        const std::string message = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
        sqlite3_close_v2(_db);
        throw SqliteError("cannot open the database: " + message);
    }
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, 10000);
    // SQLite keeps foreign key enforcement per connection, so each new one must turn it on or the
    // schema's cascades do nothing.
    exec("PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL;");
}

Connection::~Connection() {
    // Statements go first: closing with any left would keep the database handle alive.
    for (auto& [sql, statement] : _statements) {
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(_db);
}

void Connection::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(_db);
        sqlite3_free(error);
        throw SqliteError(message);
    }
}

// Two live Statements with equal SQL would share one sqlite3_stmt and disturb each other, so
// finish one before querying the same text again. Entries stay until the connection closes.
sqlite3_stmt* Connection::prepared(const char* sql) {
    auto it = _statements.find(sql);
    if (it != _statements.end()) {
        return it->second;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK) {
        throw SqliteError(sqlite3_errmsg(_db));
    }
    _statements.emplace(sql, statement);
    return statement;
}

}  // namespace velmora::server
