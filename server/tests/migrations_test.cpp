// SPDX-License-Identifier: GPL-3.0-or-later
#include <filesystem>

#include "server/storage/store.h"
#include "server/tests/support/api_client.h"
#include "server/tests/support/server_process.h"
#include "server/tests/support/test_database.h"

namespace velmora::server::testing {
namespace {

/// A database of one store kind that outlives the servers started on it.
class Migrations : public ::testing::TestWithParam<StoreKind> {
protected:
    // `fresh` is declared before `database` and so is ready when its location is read here. An
    // empty location means the store needs a file, which gets a temporary folder of its own.
    Migrations() : database(fresh.location()) {
        if (database.empty()) {
            folder = ServerProcess::temporaryFolder();
            database = folder + "/server.db";
        }
    }
    ~Migrations() override {
        // `folder` is set only when this fixture made one; otherwise there is nothing here to
        // remove.
        if (!folder.empty()) {
            std::filesystem::remove_all(folder);
        }
    }

    /// Marks the database as written by a server with a later schema.
    void pretendNewerSchema() {
        execSql(database, isPostgresLocation(database)
                              ? "UPDATE schema_version SET version = version + 1"
                              : "PRAGMA user_version = 1000");
    }

    TestDatabase fresh{GetParam()};
    std::string folder;
    std::string database;
};

TEST_P(Migrations, ADatabaseOfThisServerOpensAgainWithItsData) {
    Account ann;
    {
        ServerProcess server(database);
        ann = registerAccount(server.port(), "ann@example.com");
    }
    // The first server's block has ended, so this one can know the account and its token only from
    // the database.
    ServerProcess again(database);
    EXPECT_EQ(ApiClient(again.port(), ann.token).get("/v1/me").status, 200);
}

TEST_P(Migrations, ADatabaseOfANewerServerIsRefusedAndLeftAlone) {
    {
        ServerProcess server(database);
        registerAccount(server.port(), "ann@example.com");
    }
    pretendNewerSchema();
    // `first` of the returned pair is the exit code: the server must stop by itself instead of
    // serving.
    EXPECT_EQ(ServerProcess::runToExit({"--port", "0", "--db", database}).first, 1);
    // The address registered earlier is still in the stored data, so the refusal did not wipe or
    // recreate the database.
    EXPECT_NE(storedText(database).find("ann@example.com"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Stores, Migrations, bothStores(), storeName);

}  // namespace
}  // namespace velmora::server::testing
