// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace velmora::server::testing {

/// The stores the server suite runs on.
enum class StoreKind { Sqlite, Postgres };

inline auto bothStores() {
    return ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres);
}

/// The test name suffix of a store: "Sqlite" or "Postgres".
std::string storeName(const ::testing::TestParamInfo<StoreKind>& info);

/// A fresh database for the servers of one test: for SQLite empty text (each ServerProcess
/// makes its own file), for PostgreSQL a new database of the tests' cluster, dropped when this
/// goes.
class TestDatabase {
public:
    explicit TestDatabase(StoreKind kind);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const std::string& location() const { return _location; }

private:
    std::string _location;
};

/// Runs SQL written for both stores directly on a server's database (the server stopped or
/// not); for tests that age stored data.
void execSql(const std::string& database, const std::string& sql);

/// Everything the database holds as text, to check what never reaches it.
std::string storedText(const std::string& database);

}  // namespace velmora::server::testing
