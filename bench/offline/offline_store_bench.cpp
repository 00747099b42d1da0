// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <optional>

#include "bench/support/finish_task.h"
#include "core/api/api_client.h"
#include "core/storage/sqlite_key_value_store.h"
#include "todo/features/offline/prefs_cache_store.h"
#include "todo/features/offline/snapshot_text.h"
#include "todo/features/offline/todo_sync.h"
#include "todo/features/todo_api/todo_repository.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;

constexpr int kRecords = 1000;
constexpr qint64 kFirstId = 1'700'000'000'000;

// `count` server tasks over ten lists, like a real account: names, notes on some, due dates on
// a third; the first `kRecords` tasks also have a pending change.
CacheSnapshot accountOf(int count) {
    QList<TodoList> lists;
    for (int l = 0; l < 10; ++l) {
        lists.append(TodoList(QStringLiteral("list-%1").arg(l), QStringLiteral("List %1").arg(l),
                              QStringLiteral("owner"), l + 1));
    }
    SharedSequence<Task> tasks;
    QList<TaskRecord> records;
    for (int i = 0; i < count; ++i) {
        Json fields = Json::object();
        if (i % 3 == 0) {
            fields["due"] = kFirstId + qint64(i) * 3'600'000;
            fields["nowDays"] = 2;
        }
        if (i % 5 == 0) {
            fields["notes"] = "Remember to bring the forms and the receipt from last week";
        }
        const Task task(kFirstId + i, QStringLiteral("list-%1").arg(i % 10),
                        QStringLiteral("Task number %1 #home").arg(i), kFirstId + i, std::nullopt,
                        1.5, fields);
        tasks.append(task);
        if (i < kRecords) {
            records.append(TaskRecord(task, task.withName(task.name() + " (edited)")));
        }
    }
    return CacheSnapshot(lists, tasks, records, {}, QStringLiteral("list-0"), std::nullopt,
                         {{"historydays", 365}});
}

class Device {
public:
    Device() {
        _preferences = SqliteKeyValueStore::open(_dir.filePath("preferences.sqlite"));
        store = std::make_shared<PrefsCacheStore>(_preferences);
    }

    std::unique_ptr<TodoSync> engine() const {
        auto repository = std::make_shared<TodoRepository>(std::make_shared<ApiClient>(
            "http://127.0.0.1:9/api", std::make_shared<MemoryTokenStore>()));
        return std::make_unique<TodoSync>(repository, store, 20s, QStringLiteral("user-1"));
    }

    std::shared_ptr<PrefsCacheStore> store;

private:
    QTemporaryDir _dir;
    std::shared_ptr<KeyValueStore> _preferences;
};

void reportTasks(benchmark::State& state) {
    state.counters["tasks"] = double(state.range(0));
    state.counters["records"] = kRecords;
}

// The UI thread's part of saving one edited task: recording it, copying the state for the
// snapshot and queueing the write. The write itself runs on the store's thread meanwhile.
void BM_SaveOneTaskOnTheUiThread(benchmark::State& state) {
    Device device;
    finish(device.store->write(QStringLiteral("user-1"), accountOf(int(state.range(0)))));
    auto sync = device.engine();
    finish(sync->start());
    const Task task = *sync->task(QStringLiteral("list-0"), kFirstId);
    int round = 0;
    for (auto _ : state) {
        sync->save({task.withName(QStringLiteral("Edit %1").arg(++round))});
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    finish(sync->whenSaved());
    reportTasks(state);
}
BENCHMARK(BM_SaveOneTaskOnTheUiThread)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// One whole snapshot write as the store's thread does it: encoding and storing in SQLite.
void BM_SnapshotWriteInTheBackground(benchmark::State& state) {
    Device device;
    const CacheSnapshot snapshot = accountOf(int(state.range(0)));
    for (auto _ : state) {
        finish(device.store->write(QStringLiteral("user-1"), snapshot));
    }
    std::string text;
    appendSnapshotText(text, snapshot);
    state.counters["bytes"] = double(text.size());
    reportTasks(state);
}
BENCHMARK(BM_SnapshotWriteInTheBackground)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Decoding the snapshot's text alone, the largest part of a start: the parser and building the
// tasks, without the store or the engine.
void BM_ReadSnapshotText(benchmark::State& state) {
    std::string text;
    appendSnapshotText(text, accountOf(int(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(readSnapshotText(text));
    }
    state.counters["bytes"] = double(text.size());
    state.SetBytesProcessed(state.iterations() * qint64(text.size()));
    reportTasks(state);
}
BENCHMARK(BM_ReadSnapshotText)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// From `start` to `loaded` after the app was closed: reading, decoding and restoring the
// snapshot that closing left in the guest slot. The counter "run_ms" adds the rest of `start`:
// saving under the user's key and the first sync run, which finds no server here.
void BM_StartFromStoredSnapshot(benchmark::State& state) {
    Device device;
    const CacheSnapshot account = accountOf(int(state.range(0)));
    finish(device.store->write(QStringLiteral("user-1"), account));
    finish(device.store->write(
        QStringLiteral("guest"),
        CacheSnapshot(account.lists(), account.tasks(), account.records(), account.listRecords(),
                      account.defaultListId(), QStringLiteral("user-1"), account.preferences())));
    double runSeconds = 0;
    for (auto _ : state) {
        auto sync = device.engine();
        QElapsedTimer clock;
        std::optional<double> loadedAfter;
        QObject::connect(sync.get(), &TodoSync::changed, [&] {
            if (!loadedAfter && sync->loaded()) {
                loadedAfter = double(clock.nsecsElapsed()) / 1e9;
            }
        });
        clock.start();
        finish(sync->start());
        runSeconds += double(clock.nsecsElapsed()) / 1e9;
        if (!loadedAfter) {
            state.SkipWithError("the engine did not load");
            break;
        }
        state.SetIterationTime(*loadedAfter);
        // Closing leaves the data in the guest slot again; the read waits for that write.
        sync->dispose();
        sync.reset();
        finish(device.store->read(QStringLiteral("nobody")));
    }
    reportTasks(state);
    state.counters["run_ms"] =
        benchmark::Counter(runSeconds * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartFromStoredSnapshot)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// Resident memory in bytes, from /proc/self/statm (Linux).
double residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) : 0;
}

// The memory an engine holding the account takes: resident memory after a start from the stored
// snapshot and one edit written back, less what the program held before, against the size of the
// snapshot's JSON. The largest growth counts: a later start reuses what the first left in a
// worker thread's heap, which trimming does not give back. Run it alone for the figure of a fresh
// program.
void BM_MemoryOfAStartedEngine(benchmark::State& state) {
    Device device;
    const CacheSnapshot account = accountOf(int(state.range(0)));
    finish(device.store->write(QStringLiteral("user-1"), account));
    std::string text;
    appendSnapshotText(text, account);
    const double jsonBytes = double(text.size());
    text = std::string();
    double grown = 0;
    for (auto _ : state) {
        ::malloc_trim(0);
        const double before = residentBytes();
        auto sync = device.engine();
        finish(sync->start());
        const Task task = *sync->task(QStringLiteral("list-0"), kFirstId);
        sync->save({task.withName(QStringLiteral("Edited"))});
        finish(sync->whenSaved());
        ::malloc_trim(0);
        grown = std::max(grown, residentBytes() - before);
        state.PauseTiming();
        sync.reset();
        finish(device.store->read(QStringLiteral("nobody")));
        state.ResumeTiming();
    }
    state.counters["engine_MB"] = grown / 1e6;
    state.counters["json_MB"] = jsonBytes / 1e6;
    state.counters["per_json_byte"] = grown / jsonBytes;
    reportTasks(state);
}
BENCHMARK(BM_MemoryOfAStartedEngine)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
