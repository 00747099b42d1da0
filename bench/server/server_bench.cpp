// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "server/tests/support/api_client.h"
#include "server/tests/support/server_process.h"

namespace {

using velmora::server::Json;
using namespace velmora::server::testing;

// Times the server over HTTP: large pushes, full syncs, and many small requests on parallel
// connections. Each benchmark function creates its own BenchServer, which starts a process and
// registers an account, so stored tasks do not carry over from one call to the next. The
// single-connection benchmarks use that server's client directly, while the others hand a request
// function to ConnectionLoad, which runs it on one thread per connection and gathers the
// latencies.
constexpr int batchSize = 500;
constexpr int storedTasks = 10000;

/// A task as a client sends it, with the fields a typical task carries.
Json benchTask(const std::string& listId, std::int64_t created) {
    auto task = taskJson(listId, created,
                         "Call the plumber about the #kitchen sink " + std::to_string(created));
    // The remainder is taken before the multiplication, so due dates spread over 90 consecutive
    // days: created = 91 falls one day after the base.
    task["fields"] = Json{{"due", 1767268800000 + created % 90 * 86400000},
                          {"nowDays", 3},
                          {"notes", "Ask about the price first; the old one was too expensive."}};
    return task;
}

// Covers created values firstCreated to firstCreated + 499, so callers must step by batchSize to
// send only new tasks.
std::string batchBody(const std::string& listId, std::int64_t firstCreated) {
    Json tasks = Json::array();
    for (int i = 0; i < batchSize; ++i) {
        tasks.push_back(benchTask(listId, firstCreated + i));
    }
    return Json{{"tasks", tasks}}.dump();
}

// The order of the members matters: the process has to run before an account can be registered on
// its port, and the headers need that account's token.
struct BenchServer {
    ServerProcess process;
    Account account = registerAccount(process.port(), "bench@example.com");
    httplib::Client client{"127.0.0.1", process.port()};
    httplib::Headers headers{{"Authorization", "Bearer " + account.token}};

    BenchServer() { client.set_read_timeout(120, 0); }

    void push(const std::string& body) {
        const auto result = client.Post("/api/v1/todo/changes", headers, body, "application/json");
        // The result is empty when no response arrived, so it has to be tested before the status
        // is read.
        if (!result || result->status != 200) {
            throw std::runtime_error("push failed");
        }
    }
};

void pushFiveHundredNewTasks(benchmark::State& state) {
    BenchServer server;
    std::int64_t next = 1;
    for (auto _ : state) {
        // Building the JSON is kept out of the measured time. `next` moves on by 500 each round
        // (1, 501, 1001), so each push creates tasks and none turns into an edit; the account
        // therefore grows during the run.
        state.PauseTiming();
        const auto body = batchBody(server.account.defaultListId, next);
        next += batchSize;
        state.ResumeTiming();
        server.push(body);
    }
    // The counter is multiplied by the iterations and divided by the time: 4 pushes in 2 seconds
    // show as 1000 tasks/s.
    state.counters["tasks/s"] =
        benchmark::Counter(batchSize, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(pushFiveHundredNewTasks)->Unit(benchmark::kMillisecond)->UseRealTime();

void fullSyncOfTenThousandTasks(benchmark::State& state) {
    BenchServer server;
    // Twenty pushes, starting at 1, 501 and so on up to 9501, fill the account before timing
    // starts.
    for (int first = 1; first <= storedTasks; first += batchSize) {
        server.push(batchBody(server.account.defaultListId, first));
    }
    for (auto _ : state) {
        // Without a cursor in the request, each iteration asks for the whole account again.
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

constexpr int keptAliveConnections = 16;

/// Latencies of requests sent on several kept-alive connections at once, as a desktop client
/// with many devices would keep them.
class ConnectionLoad {
public:
    using Send = std::function<bool(httplib::Client&, int connection, int round)>;

    ConnectionLoad(int port, int connections) {
        for (int i = 0; i < connections; ++i) {
            auto client = std::make_unique<httplib::Client>("127.0.0.1", port);
            client->set_keep_alive(true);
            // Sends small requests at once instead of letting TCP hold them back to merge them,
            // which would distort the latencies.
            client->set_tcp_nodelay(true);
            client->set_read_timeout(60, 0);
            _clients.push_back(std::move(client));
        }
    }

    /// Each connection sends its requests one after another; false when one failed.
    bool run(int rounds, const Send& send) {
        std::vector<std::thread> threads;
        // Sized before the threads start and never resized while they run, so each thread can
        // append to its own entry without a lock.
        std::vector<std::vector<double>> latencies(_clients.size());
        std::atomic<bool> ok = true;
        for (std::size_t c = 0; c < _clients.size(); ++c) {
            threads.emplace_back([&, c] {
                for (int round = 0; round < rounds && ok; ++round) {
                    const auto start = std::chrono::steady_clock::now();
                    ok = ok && send(*_clients[c], static_cast<int>(c), round);
                    latencies[c].push_back(std::chrono::duration<double, std::milli>(
                                               std::chrono::steady_clock::now() - start)
                                               .count());
                }
            });
        }
        for (auto& thread : threads) {
            thread.join();
        }
        for (const auto& perConnection : latencies) {
            // Merged only after all threads have joined. Samples add up over several calls of
            // run(), so report() covers all iterations of a benchmark.
            _latencies.insert(_latencies.end(), perConnection.begin(), perConnection.end());
        }
        return ok;
    }

    /// Requests per second over the whole run, and the latency percentiles in milliseconds.
    void report(benchmark::State& state) {
        std::sort(_latencies.begin(), _latencies.end());
        // Takes the sample at the rounded-down position, without interpolating: with 24,000
        // samples, 0.5 picks index 11,999 and 0.99 picks index 23,759. It relies on the sort
        // above.
        const auto at = [&](double share) {
            return _latencies.empty()
                       ? 0.0
                       : _latencies[static_cast<std::size_t>(share * (_latencies.size() - 1))];
        };
        state.counters["req/s"] =
            benchmark::Counter(static_cast<double>(_latencies.size()), benchmark::Counter::kIsRate);
        state.counters["p50_ms"] = at(0.5);
        state.counters["p99_ms"] = at(0.99);
    }

private:
    std::vector<std::unique_ptr<httplib::Client>> _clients;
    std::vector<double> _latencies;
};

void keptAliveSmallGets(benchmark::State& state) {
    BenchServer server;
    ConnectionLoad load(server.process.port(), keptAliveConnections);
    for (auto _ : state) {
        // One iteration is 16 connections times 500 requests, or 8000 in all.
        const bool ok = load.run(500, [&](httplib::Client& client, int, int) {
            const auto result = client.Get("/api/v1/me", server.headers);
            return result && result->status == 200;
        });
        if (!ok) {
            state.SkipWithError("a request failed");
            break;
        }
    }
    load.report(state);
}
BENCHMARK(keptAliveSmallGets)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

/// Pushes of new tasks, `state.range(0)` per request, each connection into a range of its own.
void keptAlivePushes(benchmark::State& state) {
    BenchServer server;
    const int perPush = static_cast<int>(state.range(0));
    // Fewer rounds for large pushes keep the work per iteration similar: 16 × 100 × 20 = 32,000
    // tasks against 16 × 25 × 100 = 40,000.
    const int rounds = perPush <= 20 ? 100 : 25;
    ConnectionLoad load(server.process.port(), keptAliveConnections);
    std::int64_t iteration = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::vector<std::string>> bodies(keptAliveConnections);
        for (int c = 0; c < keptAliveConnections; ++c) {
            for (int round = 0; round < rounds; ++round) {
                Json tasks = Json::array();
                // Numbers the pushes across iterations, connections and rounds so that no two
                // share a created value. With 20 per push and 100 rounds, connection 0 starts at 1
                // and then 21, connection 1 starts at 2001, and the next iteration starts at
                // 32,001.
                const std::int64_t first =
                    1 + ((iteration * keptAliveConnections + c) * rounds + round) * perPush;
                for (int i = 0; i < perPush; ++i) {
                    tasks.push_back(benchTask(server.account.defaultListId, first + i));
                }
                bodies[c].push_back(Json{{"tasks", tasks}}.dump());
            }
        }
        ++iteration;
        state.ResumeTiming();
        // The threads share `bodies` but only read it, each from its own connection's row.
        const bool ok = load.run(rounds, [&](httplib::Client& client, int c, int round) {
            const auto result = client.Post("/api/v1/todo/changes", server.headers,
                                            bodies[c][round], "application/json");
            return result && result->status == 200;
        });
        if (!ok) {
            state.SkipWithError("a push failed");
            break;
        }
    }
    load.report(state);
}
BENCHMARK(keptAlivePushes)
    ->Arg(20)
    ->Arg(100)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // The server built with this benchmark, unless the environment names another.
    setenv("VELMORA_SERVER_BIN", VELMORA_SERVER_BUILT_BIN, 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
