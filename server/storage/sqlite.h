// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace velmora::server {

class SqliteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One prepared statement borrowed from its connection's cache; reset when it goes.
/// Values are always bound, never spliced into SQL text.
class Statement {
public:
    explicit Statement(sqlite3_stmt* statement) : _statement(statement) {}
    ~Statement();
    Statement(Statement&& other) noexcept : _statement(std::exchange(other._statement, nullptr)) {}
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& operator=(Statement&&) = delete;

    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    Statement& bind(int index, double value);
    Statement& bind(int index, bool value) { return bind(index, std::int64_t{value ? 1 : 0}); }
    Statement& bind(int index, std::string_view text);
    Statement& bind(int index, const std::string& text) {
        return bind(index, std::string_view(text));
    }
    Statement& bind(int index, const char* text) { return bind(index, std::string_view(text)); }
    Statement& bindBlob(int index, std::string_view bytes);
    Statement& bind(int index, std::nullopt_t);
    template <class T>
    Statement& bind(int index, const std::optional<T>& value) {
        return value ? bind(index, *value) : bind(index, std::nullopt);
    }

    /// Advances to the next row; false when there is none.
    bool step();
    /// Runs a statement that returns no rows.
    void run();

    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    std::optional<std::int64_t> optionalInteger(int column) const;
    std::optional<double> optionalReal(int column) const;
    std::string text(int column) const;
    std::optional<std::string> optionalText(int column) const;

private:
    sqlite3* db() const { return sqlite3_db_handle(_statement); }
    void check(int rc) const;

    sqlite3_stmt* _statement;
};

/// One SQLite connection, used by one thread at a time.
class Connection {
public:
    explicit Connection(const std::string& path);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void exec(const char* sql);

    /// The cached statement for this SQL text with the arguments bound from 1 on.
    template <class... Args>
    Statement query(const char* sql, const Args&... args) {
        Statement statement(prepared(sql));
        int index = 0;
        (statement.bind(++index, args), ...);
        return statement;
    }

    std::int64_t changes() const { return sqlite3_changes64(_db); }

private:
    sqlite3_stmt* prepared(const char* sql);

    sqlite3* _db = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> _statements;
};

}  // namespace velmora::server
