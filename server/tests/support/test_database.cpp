// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/tests/support/test_database.h"

#include <sqlite3.h>

#include <pqxx/connection>
#include <pqxx/result>
#include <pqxx/transaction>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "server/storage/store.h"
#include "server/tests/support/postgres_cluster.h"

namespace velmora::server::testing {
namespace {

// Gives a test the database for its server and reads or changes that database without going
// through the server. The location text carries the kind of store: it stays empty for SQLite, and
// execSql and storedText choose their branch by isPostgresLocation. A file that cannot be opened
// reads as empty text, so a missing "-wal" file adds nothing.
std::string fileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace

std::string storeName(const ::testing::TestParamInfo<StoreKind>& info) {
    return info.param == StoreKind::Sqlite ? "Sqlite" : "Postgres";
}

TestDatabase::TestDatabase(StoreKind kind) {
    if (kind == StoreKind::Postgres) {
        _location = PostgresCluster::shared().createDatabase();
    }
}

TestDatabase::~TestDatabase() {
    if (!_location.empty()) {
        PostgresCluster::shared().dropDatabase(_location);
    }
}

void execSql(const std::string& database, const std::string& sql) {
    if (isPostgresLocation(database)) {
        pqxx::connection connection(database);
        // The transaction rolls back unless commit is reached, so a failing statement throws and
        // leaves the data as it was.
        pqxx::work txn(connection);
        txn.exec(sql);
        txn.commit();
        return;
    }
    sqlite3* db = nullptr;
    const bool ok = sqlite3_open(database.c_str(), &db) == SQLITE_OK &&
                    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // The message belongs to the connection and must be copied before the close. A failed open
    // usually still gives a handle that needs closing; it is null only when memory ran out.
    const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    if (!ok) {
        throw std::runtime_error(database + ": " + message);
    }
}

std::string storedText(const std::string& database) {
    if (!isPostgresLocation(database)) {
        // Recent commits may still be only in the write-ahead log, so both files are read, as raw
        // bytes.
        return fileText(database) + fileText(database + "-wal");
    }
    pqxx::connection connection(database);
    pqxx::work txn(connection);
    std::string text;
    for (const auto& table : {"users", "tokens", "lists", "members", "tasks"}) {
        // Casting the row itself to text gives all its columns at once, such as (7,Garden),
        // without naming them.
        for (const auto& row : txn.exec(std::string("SELECT t::text FROM ") + table + " t")) {
            text += row[0].c_str();
            text += '\n';
        }
    }
    return text;
}

}  // namespace velmora::server::testing
