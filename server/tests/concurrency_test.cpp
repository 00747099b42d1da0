// SPDX-License-Identifier: GPL-3.0-or-later
#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "server/tests/support/server_fixture.h"

namespace velmora::server::testing {
namespace {

using ConcurrencyTest = ServerTest;

/// Runs the work on several threads at once, each with its index.
void together(int threads, const std::function<void(int)>& work) {
    // A starting gate: each thread counts itself in and waits until all have arrived. Without it
    // the first threads could be finished before the last ones start, and nothing would race.
    std::atomic<int> ready = 0;
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i) {
        // The index is copied because the loop changes it while threads are starting. The rest can
        // be captured by reference, as the threads are joined before this function returns.
        pool.emplace_back([&, i] {
            ++ready;
            while (ready < threads) {
                std::this_thread::yield();
            }
            work(i);
        });
    }
    for (auto& thread : pool) {
        thread.join();
    }
}

TEST_P(ConcurrencyTest, SimultaneousPushesToOneListAllArrive) {
    const auto ann = signUp("ann");
    const auto bob = signUp("bob");
    const std::string listId = createList(ann, "Shared")["id"];
    share(ann, listId, "bob@example.com");
    constexpr int threads = 8;
    constexpr int rounds = 10;
    constexpr int perRequest = 20;
    // One slot per thread, created up front. Each thread appends only to its own, so no lock is
    // needed.
    std::vector<std::vector<std::int64_t>> stamps(threads);

    together(threads, [&](int t) {
        // Every thread has its own client. Odd threads write as ann and even ones as bob, so
        // pushes from both members of the shared list are mixed.
        ApiClient c(server.port(), (t % 2 ? ann : bob).token);
        for (int round = 0; round < rounds; ++round) {
            Json tasks = Json::array();
            for (int k = 0; k < perRequest; ++k) {
                // Gives every task its own id from 1 to 1600. Thread 1 in round 2 with k = 3 gets
                // 1 + (1 * 10 + 2) * 20 + 3 = 244. No two requests touch the same task, so none
                // may conflict.
                const auto created = 1 + (t * rounds + round) * perRequest + k;
                tasks.push_back(taskJson(listId, created, "task " + std::to_string(created)));
            }
            const auto reply = c.post("/v1/todo/changes", Json{{"tasks", tasks}});
            ASSERT_EQ(reply.status, 200) << reply.text;
            ASSERT_EQ(reply.body["tasks"].size(), static_cast<std::size_t>(perRequest));
            // One stamp per request is enough, because all tasks of a request share it.
            stamps[t].push_back(reply.body["tasks"][0]["modified"]);
        }
    });

    const auto state = sync(ann);
    std::set<std::int64_t> ids;
    for (const auto& task : state["tasks"]) {
        if (task["listId"] == listId) {
            ids.insert(task["created"].get<std::int64_t>());
        }
    }
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(threads * rounds * perRequest));
    // Every request got a stamp of its own.
    std::set<std::int64_t> distinct;
    for (const auto& perThread : stamps) {
        distinct.insert(perThread.begin(), perThread.end());
    }
    // 8 threads with 10 rounds make 80 requests, so 80 different stamps. Two requests with the
    // same stamp would make the set smaller.
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(threads * rounds));
}

TEST_P(ConcurrencyTest, OfRacingEditsOfOneVersionExactlyOneWins) {
    const auto ann = signUp("ann");
    const auto stored = push(ann, Json::array({taskJson(ann.defaultListId, 1, "original")}))[0];
    constexpr int threads = 8;
    std::atomic<int> accepted = 0;
    std::atomic<int> conflicts = 0;
    // All threads send the same base. The first edit to be stored changes the stamp, which makes
    // the base of the other seven stale.
    together(threads, [&](int t) {
        ApiClient c(server.port(), ann.token);
        const auto edit =
            taskJson(ann.defaultListId, 1, "edit " + std::to_string(t), stored["modified"]);
        const auto reply = c.post("/v1/todo/changes", Json{{"tasks", Json::array({edit})}});
        if (reply.status == 200) {
            ++accepted;
        } else if (reply.errorCode() == "todo_conflict") {
            ++conflicts;
        }
    });
    EXPECT_EQ(accepted, 1);
    // Replies of any other kind are counted nowhere, so an unexpected error shows up as a number
    // that is too small.
    EXPECT_EQ(conflicts, threads - 1);
}

TEST_P(ConcurrencyTest, RacingCreationsWithOneClientIdMakeOneList) {
    const auto ann = signUp("ann");
    constexpr int threads = 8;
    std::vector<std::string> ids(threads);
    // The shared clientId makes the creation repeatable: whichever request comes first makes the
    // list, and the others get the id of that same list.
    together(threads, [&](int t) {
        ApiClient c(server.port(), ann.token);
        ids[t] =
            c.post("/v1/todo/lists", Json{{"name", "Work"}, {"clientId", "local:1"}}).body["id"];
    });
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 1u);
    // The two lists are ann's default list and the single "Work".
    EXPECT_EQ(sync(ann)["lists"].size(), 2u);
}

TEST_P(ConcurrencyTest, RacingRegistrationsOfOneAddressMakeOneAccount) {
    constexpr int threads = 4;
    std::atomic<int> created = 0;
    std::atomic<int> taken = 0;
    // The clients carry no token, since the account does not exist yet. One registration succeeds
    // and the other three must be told that the address is taken, not get a general error.
    together(threads, [&](int) {
        ApiClient c(server.port());
        const auto reply = c.post("/v1/auth/register",
                                  Json{{"email", "ann@example.com"}, {"password", testPassword}});
        if (reply.status == 200) {
            ++created;
        } else if (reply.errorCode() == "email_taken") {
            ++taken;
        }
    });
    EXPECT_EQ(created, 1);
    EXPECT_EQ(taken, threads - 1);
}

// Every push adds 25 tasks, so a reader may see only multiples of 25. A count of 37, for example,
// leaves a remainder of 12 and means that half of a request was visible.
TEST_P(ConcurrencyTest, ReadersSeeWholeRequestsOnly) {
    const auto ann = signUp("ann");
    constexpr int writes = 30;
    constexpr int perRequest = 25;
    std::atomic<bool> done = false;
    std::atomic<int> torn = 0;
    std::thread reader([&] {
        ApiClient c(server.port(), ann.token);
        while (!done) {
            const auto count = c.get("/v1/todo/sync").body["tasks"].size();
            if (count % perRequest != 0) {
                ++torn;
            }
        }
    });
    for (int i = 0; i < writes; ++i) {
        Json tasks = Json::array();
        for (int k = 0; k < perRequest; ++k) {
            tasks.push_back(taskJson(ann.defaultListId, 1 + i * perRequest + k, "t"));
        }
        push(ann, tasks);
    }
    // Must come before join(), because the reader loops until it sees this flag.
    done = true;
    reader.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(sync(ann)["tasks"].size(), static_cast<std::size_t>(writes * perRequest));
}

INSTANTIATE_TEST_SUITE_P(Stores, ConcurrencyTest, bothStores(), storeName);

}  // namespace
}  // namespace velmora::server::testing
