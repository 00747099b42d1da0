// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCoroTask>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QtGlobal>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "core/api/api_client.h"
#include "core/api/token_store.h"
#include "core/storage/sqlite_key_value_store.h"
#include "core/tests/support/reference_server.h"
#include "todo/features/offline/prefs_cache_store.h"
#include "todo/features/offline/todo_sync.h"
#include "todo/features/todo_api/todo_repository.h"

namespace velmora {
namespace {

constexpr int kTasks = 10'000;
// The most tasks the server takes in one request.
constexpr int kRequestSize = 500;
constexpr qint64 kFirstId = 1'700'000'000'000;
// Far above any expected time: only a hang gets there.
constexpr int kHangMs = 300'000;
constexpr int kMostRuns = 5;

// Runs the event loop until the task ends; gives its result or throws what it threw.
template <class T>
T finish(QCoro::Task<T> task) {
    using Result = std::conditional_t<std::is_void_v<T>, bool, T>;
    std::optional<Result> value;
    std::exception_ptr error;
    QEventLoop loop;
    bool done = false;
    auto run = [&]() -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
            } else {
                value.emplace(co_await std::move(task));
            }
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = run();
    if (!done) {
        QTimer::singleShot(kHangMs, &loop, [&loop] { loop.exit(1); });
        if (loop.exec() != 0) {
            // The coroutines are still suspended, so there is nothing safe to unwind to.
            qFatal("The sync engine did not finish within %d ms", kHangMs);
        }
    }
    if (error) {
        std::rethrow_exception(error);
    }
    if constexpr (!std::is_void_v<T>) {
        return std::move(*value);
    }
}

QString taskName(int i) {
    return QStringLiteral("Call the plumber about the #kitchen sink %1").arg(i);
}

// A new account on the server, reached as a device reaches it.
class Account {
public:
    Account(ReferenceServer& server, const QString& email)
        : _baseUrl(server.baseUrl()), _token(server.registerUser(email)) {}

    std::shared_ptr<TodoRepository> repository() const {
        return std::make_shared<TodoRepository>(
            std::make_shared<ApiClient>(_baseUrl, std::make_shared<MemoryTokenStore>(_token)));
    }

    // Puts `kTasks` tasks in the default list, a full request at a time.
    void seed() const {
        const auto server = repository();
        const QString listId =
            finish(server->fetchChanges(std::nullopt, std::nullopt)).defaultListId();
        for (int first = 0; first < kTasks; first += kRequestSize) {
            QList<TaskChange> changes;
            for (int i = first; i < first + kRequestSize; ++i) {
                changes.append({Task(kFirstId + i, listId, taskName(i)), std::nullopt});
            }
            finish(server->apply(changes));
        }
    }

private:
    QString _baseUrl;
    QString _token;
};

// A device with an empty store in a temporary folder.
class Device {
public:
    Device()
        : _store(std::make_shared<PrefsCacheStore>(
              SqliteKeyValueStore::open(_dir.filePath(QStringLiteral("preferences.sqlite"))))) {}

    // No interval: runs happen only when asked for.
    std::unique_ptr<TodoSync> engine(const Account& account) const {
        return std::make_unique<TodoSync>(account.repository(), _store,
                                          std::chrono::microseconds(0),
                                          QStringLiteral("bench-user"));
    }

private:
    QTemporaryDir _dir;
    std::shared_ptr<PrefsCacheStore> _store;
};

qsizetype shownTasks(const TodoSync& engine) {
    const auto& listId = engine.defaultListId();
    return listId ? engine.tasksFor(*listId).size() : 0;
}

// What a fresh device finds on the server for the account.
qsizetype tasksOnServer(const Account& account) {
    Device device;
    const auto engine = device.engine(account);
    finish(engine->start());
    finish(engine->whenSaved());
    return shownTasks(*engine);
}

bool pushAll(TodoSync& engine) {
    for (int run = 0; run < kMostRuns && engine.pendingCount() > 0; ++run) {
        finish(engine.sync());
    }
    return engine.pendingCount() == 0;
}

std::string problemOf(const TodoSync& engine, const char* what) {
    const QString detail = engine.loadError().value_or(engine.notice().value_or(QString()));
    return std::string(what) + ": " + detail.toStdString();
}

void reportTasks(benchmark::State& state) {
    state.counters["tasks"] = kTasks;
    state.counters["tasks_per_second"] =
        benchmark::Counter(kTasks, benchmark::Counter::kIsIterationInvariantRate);
}

// A new device signing in to an account that has 10,000 tasks: from `start` to all of them
// shown, with the device's snapshot write left to the background as in the app.
void BM_FirstFullSyncOfTenThousandTasks(benchmark::State& state) {
    ReferenceServer server;
    const Account account(server, QStringLiteral("full-sync@example.com"));
    account.seed();
    for (auto _ : state) {
        state.PauseTiming();
        auto device = std::make_unique<Device>();
        auto engine = device->engine(account);
        state.ResumeTiming();
        finish(engine->start());
        state.PauseTiming();
        if (shownTasks(*engine) != kTasks) {
            state.SkipWithError(problemOf(*engine, "not every task arrived").c_str());
            break;
        }
        finish(engine->whenSaved());
        engine.reset();
        device.reset();
        state.ResumeTiming();
    }
    reportTasks(state);
}
BENCHMARK(BM_FirstFullSyncOfTenThousandTasks)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

// A fresh account on a started device, with 10,000 new tasks made but not saved yet.
struct PushRound {
    PushRound(ReferenceServer& server, int round)
        : account(server, QStringLiteral("push-%1@example.com").arg(round)),
          engine(device.engine(account)) {
        finish(engine->start());
        const QString listId = engine->defaultListId().value_or(QString());
        for (int i = 0; i < kTasks; ++i) {
            tasks.append(engine->newTask(listId).withName(taskName(i)));
        }
    }

    Account account;
    Device device;
    std::unique_ptr<TodoSync> engine;
    QList<Task> tasks;
};

// 10,000 new tasks saved at once on a signed-in device, then synced until none is pending:
// the push in full requests and the pull that brings them back.
void BM_PushTenThousandNewTasks(benchmark::State& state) {
    ReferenceServer server;
    int rounds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto round = std::make_unique<PushRound>(server, ++rounds);
        state.ResumeTiming();
        round->engine->save(round->tasks);
        const bool pushed = pushAll(*round->engine);
        state.PauseTiming();
        if (!pushed) {
            state.SkipWithError(problemOf(*round->engine, "tasks still pending").c_str());
            break;
        }
        finish(round->engine->whenSaved());
        if (tasksOnServer(round->account) != kTasks) {
            state.SkipWithError("the server does not have every task");
            break;
        }
        round.reset();
        state.ResumeTiming();
    }
    reportTasks(state);
}
BENCHMARK(BM_PushTenThousandNewTasks)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
    // The server built with this benchmark, unless the environment names another.
    setenv("VELMORA_SERVER_BIN", VELMORA_SERVER_BUILT_BIN, 0);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
