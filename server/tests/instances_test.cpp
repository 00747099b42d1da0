// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <httplib.h>

#include <pqxx/connection>
#include <pqxx/nontransaction>
#include <pqxx/transaction>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

#include "server/tests/support/api_client.h"
#include "server/tests/support/postgres_cluster.h"
#include "server/tests/support/server_process.h"
#include "server/tests/support/test_database.h"

namespace velmora::server::testing {
namespace {

/// Two servers on one new PostgreSQL database.
class Instances : public ::testing::Test {
protected:
    // Members are built in the order declared and destroyed in reverse: the database exists before
    // either server starts, and both servers are gone before it is. Reordering these lines would
    // break that.
    TestDatabase fresh{StoreKind::Postgres};
    const std::string& database = fresh.location();
    ServerProcess first{database};
    ServerProcess second{database};
};

// Gives 0 when no HTTP answer came at all, which keeps a dead server apart from one that answers
// 503.
int healthStatus(int port) {
    httplib::Client client("127.0.0.1", port);
    const auto result = client.Get("/health");
    return result ? result->status : 0;
}

TEST_F(Instances, AccountsAndTokensWorkOnEveryInstance) {
    const auto ann = registerAccount(first.port(), "ann@example.com");
    ApiClient other(second.port(), ann.token);
    EXPECT_EQ(other.get("/v1/me").status, 200);
    // This login yields a second token for the same user. It is issued by the second server,
    // revoked through the first and then tried on the second again, so a server that trusted its
    // own memory of tokens would fail here.
    const auto login =
        ApiClient(second.port())
            .post("/v1/auth/login", Json{{"email", ann.email}, {"password", testPassword}});
    ASSERT_EQ(login.status, 200) << login.text;
    ASSERT_EQ(ApiClient(first.port(), login.body["token"]).post("/v1/auth/logout").status, 204);
    EXPECT_EQ(ApiClient(second.port(), login.body["token"]).get("/v1/me").status, 401);
    // Logging out ends only the token that was used for it; the one from registration goes on
    // working.
    EXPECT_EQ(other.get("/v1/me").status, 200);
}

// A reader pulling with `since` while writers on both instances commit must see every change:
// one that committed after the reader's answer with a stamp below its version would be lost.
TEST_F(Instances, ReadersWithACursorMissNoChangeOfConcurrentWriters) {
    const auto ann = registerAccount(first.port(), "ann@example.com");
    constexpr int writers = 4;
    constexpr int requests = 25;
    // Each writer fills only its own map, from a task's `created` to the `modified` stamp the
    // server answered with, so the writer threads need no lock. `seen` and `lastVersion` belong to
    // the reader thread until it is joined.
    std::vector<std::map<std::int64_t, std::int64_t>> acknowledged(writers);
    std::atomic<int> running = writers;
    std::map<std::int64_t, std::int64_t> seen;
    std::int64_t lastVersion = 0;

    std::thread reader([&] {
        ApiClient c(second.port(), ann.token);
        // A negative cursor means that nothing has been pulled yet, and `since` is then left out
        // of the request.
        std::int64_t cursor = -1;
        // The first answer is full: writers may already have stored tasks.
        auto pull = [&] {
            const auto reply =
                c.get("/v1/todo/sync" +
                      (cursor < 0 ? std::string() : "?since=" + std::to_string(cursor)));
            ASSERT_EQ(reply.status, 200) << reply.text;
            ASSERT_EQ(reply.body["full"].get<bool>(), cursor < 0);
            for (const auto& task : reply.body["tasks"]) {
                // A task pulled again overwrites its earlier stamp, so the map ends up with the
                // last one the reader was given.
                seen[task["created"]] = task["modified"];
            }
            const std::int64_t version = reply.body["version"];
            EXPECT_GE(version, lastVersion);
            lastVersion = version;
            // The version of this answer is where the next pull starts. A change committed later
            // with a stamp at or below it would not be pulled again, which is the loss the final
            // comparison would show.
            cursor = version;
        };
        while (running > 0) {
            pull();
        }
        // The loop can end with changes committed after its last pull. By now every writer has
        // counted itself out, so one more pull has to bring whatever is left.
        pull();
    });
    std::vector<std::thread> pool;
    for (int w = 0; w < writers; ++w) {
        pool.emplace_back([&, w] {
            // Even writers use the first server and odd ones the second, which makes commits from
            // two processes interleave.
            ApiClient c((w % 2 ? second : first).port(), ann.token);
            for (int r = 0; r < requests; ++r) {
                Json tasks = Json::array();
                for (int k = 0; k <= r % 3; ++k) {
                    // Each request owns a block of three numbers, so no two tasks collide. Writer
                    // 1 in its request 2 has the block 82 to 84, and its task with k = 1 gets 1 +
                    // (25 + 2) * 3 + 1 = 83; request 3 starts at 85. A request that sent more than
                    // three tasks would run into the next block.
                    const std::int64_t created = 1 + (w * requests + r) * 3 + k;
                    tasks.push_back(taskJson(ann.defaultListId, created, "task"));
                }
                const auto reply = c.post("/v1/todo/changes", Json{{"tasks", tasks}});
                ASSERT_EQ(reply.status, 200) << reply.text;
                for (const auto& task : reply.body["tasks"]) {
                    acknowledged[w][task["created"]] = task["modified"];
                }
            }
            // Counting down comes after the last reply has been recorded, so the reader's final
            // pull starts only once these writes are committed.
            --running;
        });
    }
    for (auto& thread : pool) {
        thread.join();
    }
    reader.join();

    std::size_t total = 0;
    for (const auto& stamps : acknowledged) {
        for (const auto& [created, modified] : stamps) {
            ++total;
            // This has to come before `seen[created]`, which would insert a missing key and so
            // hide the loss from the size check at the end.
            ASSERT_TRUE(seen.contains(created)) << "task " << created << " was never pulled";
            EXPECT_EQ(seen[created], modified);
        }
    }
    // With every acknowledged task found above, equal sizes also rule out tasks that no writer was
    // told about. A writer sends 1, 2, 3, 1, 2, 3 and so on over 25 requests, 49 tasks in all, so
    // both sides should be 4 * 49 = 196.
    EXPECT_EQ(seen.size(), total);
}

// A deadlock the database breaks by rolling the server's transaction back is retried, not
// answered with 500: here an outside session holds the user's row and then asks for the
// counter, which the server's write holds while it waits for that row.
TEST_F(Instances, TransactionsTheDatabaseRollsBackAreRetried) {
    const auto ann = registerAccount(first.port(), "ann@example.com");
    pqxx::connection outside(database);
    pqxx::work blocker(outside);
    // The server's session must be the one that detects the deadlock (after its default 1 s).
    blocker.exec("SET LOCAL deadlock_timeout = '60s'");
    // Setting the name to itself changes no value but locks the row until `blocker` commits.
    blocker.exec_params("UPDATE users SET display_name = display_name WHERE id = $1", ann.userId);

    Reply reply;
    // The request gets its own thread because it cannot finish while `blocker` holds the row, and
    // this thread must go on to close the deadlock.
    std::thread request([&] {
        reply = ApiClient(first.port(), ann.token)
                    .patch("/v1/todo/preferences", Json{{"historydays", 30}});
    });
    pqxx::connection watcher(database);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // An ungranted lock shows that the server has reached the user's row and waits there. Asking
    // for the counter before that could take it ahead of the server, which gives a plain wait and
    // no deadlock. A separate connection does the polling, leaving the blocking transaction
    // undisturbed.
    while (pqxx::nontransaction(watcher)
               .exec("SELECT count(*) FROM pg_locks WHERE NOT granted")[0][0]
               .as<int>() == 0) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the server never waited";
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // This closes the circle: the server holds the counter and wants the row, while this session
    // holds the row and wants the counter. The call returns once the server's transaction has been
    // rolled back and its locks are released.
    blocker.exec("SELECT value FROM meta WHERE key = 'counter' FOR UPDATE");
    // Committing frees both locks, so that the server's retry can go through.
    blocker.commit();
    request.join();

    ASSERT_EQ(reply.status, 200) << reply.text;
    const auto answer = ApiClient(second.port(), ann.token).get("/v1/todo/sync").body;
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(answer["preferences"], (Json{{"historydays", 30}}));
}

// Serialization failures raised by the database on the first writes of a request: a few are
// retried until the request goes through whole; more than the server retries give 503, never
// 500, and store nothing.
TEST_F(Instances, SerializationFailuresAreRetriedAWhileThenAnsweredBusy) {
    const auto ann = registerAccount(first.port(), "ann@example.com");
    // The trigger draws one sequence value per row written and raises while that value is within
    // `failures`. Because the sequence keeps counting across rollbacks, each retry moves closer to
    // success; a count kept in a table would be undone with the transaction and the failure would
    // never end.
    execSql(database, R"(
        CREATE TABLE injected (failures INTEGER NOT NULL);
        INSERT INTO injected VALUES (0);
        CREATE FUNCTION fail_writes() RETURNS trigger LANGUAGE plpgsql AS $$
        BEGIN
          -- A sequence is not rolled back with the failed transaction.
          IF nextval('failed') <= (SELECT failures FROM injected) THEN
            RAISE EXCEPTION 'injected failure' USING ERRCODE = 'serialization_failure';
          END IF;
          RETURN NEW;
        END $$;
        CREATE TRIGGER fail_writes BEFORE INSERT OR UPDATE ON tasks
          FOR EACH ROW EXECUTE FUNCTION fail_writes();)");
    struct Case {
        int failures;
        int status;
    };
    // Numbering runs on across both cases: 1 to 3 belong to the first and 4 to 6 to the second,
    // which is how the stored tasks are told apart below.
    std::int64_t created = 0;
    // With 3 failures the sequence values 1, 2 and 3 raise and writes pass from 4 on, within the
    // server's retries. With 1000 the server gives up long before the sequence gets there.
    for (const auto& [failures, status] : {Case{3, 200}, Case{1000, 503}}) {
        // A new sequence starts at 1 again, so values used up by the previous case do not count
        // against this one.
        execSql(database,
                "DROP SEQUENCE IF EXISTS failed; CREATE SEQUENCE failed; UPDATE injected "
                "SET failures = " +
                    std::to_string(failures));
        Json tasks = Json::array();
        for (int i = 0; i < 3; ++i) {
            tasks.push_back(taskJson(ann.defaultListId, ++created, "task"));
        }
        const auto reply =
            ApiClient(first.port(), ann.token).post("/v1/todo/changes", Json{{"tasks", tasks}});
        EXPECT_EQ(reply.status, status) << failures << ": " << reply.text;
        if (status == 503) {
            EXPECT_EQ(reply.errorCode(), "server_busy");
            EXPECT_EQ(reply.retryAfter, "1");
        }
    }
    execSql(database, "DROP TRIGGER fail_writes ON tasks");
    const auto stored = ApiClient(second.port(), ann.token).get("/v1/todo/sync").body["tasks"];
    ASSERT_EQ(stored.size(), 3u) << stored.dump();
    // Three tasks, none numbered above 3, are exactly those of the case that succeeded; the
    // request answered 503 left nothing behind.
    for (const auto& task : stored) {
        EXPECT_LE(task["created"].get<std::int64_t>(), 3);
    }
}

TEST_F(Instances, HealthFollowsTheDatabase) {
    for (const auto* server : {&first, &second}) {
        EXPECT_EQ(healthStatus(server->port()), 200);
    }
    // The servers keep running while their database disappears. A 503 therefore means the process
    // still answers and reports the loss, where a crashed one would give 0.
    PostgresCluster::shared().dropDatabase(database);
    EXPECT_EQ(healthStatus(first.port()), 503);
}

}  // namespace
}  // namespace velmora::server::testing
