// SPDX-License-Identifier: GPL-3.0-or-later
#include <atomic>
#include <filesystem>
#include <set>
#include <thread>

#include "server/tests/support/server_fixture.h"

namespace velmora::server::testing {
namespace {

namespace fs = std::filesystem;

class Backup : public ServerTest {
protected:
    void TearDown() override { fs::remove_all(folder); }

    int runBackup(const std::string& target, const std::string& database) {
        return ServerProcess::runToExit({"--backup", target, "--db", database}).first;
    }

    std::set<std::int64_t> createdOfLiveTasks(int port, const Account& account) {
        const auto reply = ApiClient(port, account.token).get("/v1/todo/sync");
        EXPECT_EQ(reply.status, 200) << reply.text;
        std::set<std::int64_t> created;
        for (const auto& task : reply.body["tasks"]) {
            created.insert(task["created"].get<std::int64_t>());
        }
        return created;
    }

    std::string folder = ServerProcess::temporaryFolder();
};

// The server keeps its database open in WAL mode, so recent writes live only in the log: a
// plain file copy would miss them, and a copy taken during writes must be one moment of them.
TEST_P(Backup, CopyTakenWhileTheServerWritesIsCompleteAndOpensOnItsOwn) {
    const auto ann = signUp("ann");
    push(ann, Json::array({taskJson(ann.defaultListId, 1, "Before the copy")}));

    std::atomic<bool> copying = true;
    std::atomic<int> pushed = 0;
    std::thread writer([&] {
        auto annClient = client(ann);
        for (int i = 0; copying && i < 500; ++i) {
            annClient.post(
                "/v1/todo/changes",
                Json{{"tasks",
                      Json::array({taskJson(ann.defaultListId, 100 + i, "During the copy")})}});
            ++pushed;
        }
    });
    const auto copy = folder + "/copy.db";
    const int status = runBackup(copy, server.databasePath());
    copying = false;
    writer.join();
    ASSERT_EQ(status, 0);
    EXPECT_FALSE(fs::exists(copy + "-wal"));
    EXPECT_EQ(fs::status(copy).permissions() & fs::perms::others_all, fs::perms::none);
    ASSERT_EQ(server.stop(), 0);

    // Only the copy, moved elsewhere, as after a restore.
    const auto restored = folder + "/restored/server.db";
    fs::create_directories(fs::path(restored).parent_path());
    fs::copy_file(copy, restored);
    ServerProcess restoredServer(restored);
    const auto created = createdOfLiveTasks(restoredServer.port(), ann);
    ASSERT_TRUE(created.contains(1));
    // Each write was one request; the copy holds an unbroken run of them, none half-applied.
    const auto during = static_cast<std::int64_t>(created.size()) - 1;
    EXPECT_LE(during, pushed.load());
    for (std::int64_t i = 0; i < during; ++i) {
        EXPECT_TRUE(created.contains(100 + i)) << i;
    }
}

TEST_P(Backup, RefusesWhatWouldLoseData) {
    const auto target = folder + "/copy.db";
    EXPECT_EQ(runBackup(target, folder + "/missing.db"), 1);
    EXPECT_FALSE(fs::exists(folder + "/missing.db"));
    EXPECT_FALSE(fs::exists(target));

    EXPECT_EQ(runBackup(server.databasePath(), server.databasePath()), 1);
    registerAccount(server.port(), "bob@example.com");
}

INSTANTIATE_TEST_SUITE_P(Sqlite, Backup, ::testing::Values(StoreKind::Sqlite), storeName);

}  // namespace
}  // namespace velmora::server::testing
