/*
 * Times two HTTP exchanges with a server process: posting batches of new tasks and fetching a
 * whole account. Each benchmark builds its own BenchServer, which registers an account and sends
 * that account's token with its requests. Batches are built outside the measured time, and a
 * refused or unanswered request ends the run instead of being counted.
 */
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "server/tests/support/api_client.h"
#include "server/tests/support/server_process.h"

namespace {

using velmora::server::Json;
using namespace velmora::server::testing;

constexpr int batchSize = 500;
// Keep this a multiple of batchSize: the fill loop sends whole batches, so 10,100 would store
// 10,500 tasks while the rate still counted 10,100.
constexpr int storedTasks = 10000;

/// A task as a client sends it, with the fields a typical task carries.
Json benchTask(const std::string& listId, std::int64_t created) {
    auto task = taskJson(listId, created,
                         "Call the plumber about the #kitchen sink " + std::to_string(created));
    // % and * bind equally from the left, so due days spread over 0 to 89: created = 91 gives 1
    // day past the base.
    task["fields"] = Json{{"due", 1767268800000 + created % 90 * 86400000},
                          {"nowDays", 3},
                          {"notes", "Ask about the price first; the old one was too expensive."}};
    return task;
}

std::string batchBody(const std::string& listId, std::int64_t firstCreated) {
    Json tasks = Json::array();
    for (int i = 0; i < batchSize; ++i) {
        tasks.push_back(benchTask(listId, firstCreated + i));
    }
    return Json{{"tasks", tasks}}.dump();
}

// Members initialise in declaration order: the account needs the process's port, and the headers
// need the account's token.
struct BenchServer {
    ServerProcess process;
    Account account = registerAccount(process.port(), "bench@example.com");
    httplib::Client client{"127.0.0.1", process.port()};
    httplib::Headers headers{{"Authorization", "Bearer " + account.token}};

    BenchServer() { client.set_read_timeout(120, 0); }

    void push(const std::string& body) {
        const auto result = client.Post("/api/v1/todo/changes", headers, body, "application/json");
        if (!result || result->status != 200) {
            throw std::runtime_error("push failed");
        }
    }
};

void pushFiveHundredNewTasks(benchmark::State& state) {
    BenchServer server;
    std::int64_t next = 1;
    for (auto _ : state) {
        state.PauseTiming();
        const auto body = batchBody(server.account.defaultListId, next);
        // Moves past the created values just used, 1 to 500 and then 501 to 1000, so no batch
        // repeats a task.
        next += batchSize;
        state.ResumeTiming();
        server.push(body);
    }
    // The per-iteration count is scaled by the iterations and divided by the time: 500 tasks in 50
    // ms reads as 10,000 per second.
    state.counters["tasks/s"] =
        benchmark::Counter(batchSize, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(pushFiveHundredNewTasks)->Unit(benchmark::kMillisecond)->UseRealTime();

void fullSyncOfTenThousandTasks(benchmark::State& state) {
    BenchServer server;
    for (int first = 1; first <= storedTasks; first += batchSize) {
        server.push(batchBody(server.account.defaultListId, first));
    }
    for (auto _ : state) {
        const auto result = server.client.Get("/api/v1/todo/sync", server.headers);
        if (!result || result->status != 200) {
            state.SkipWithError("sync failed");
            break;
        }
        benchmark::DoNotOptimize(result->body.data());
    }
    state.counters["tasks/s"] =
        benchmark::Counter(storedTasks, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(fullSyncOfTenThousandTasks)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // The server built with this benchmark, unless the environment names another.
    setenv("VELMORA_SERVER_BIN", VELMORA_SERVER_BUILT_BIN, 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
