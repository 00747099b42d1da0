// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoroTask>
#include <QEventLoop>

#include "bench/support/finish_task.h"
#include "core/storage/memory_key_value_store.h"
#include "todo/features/lists_screen/to_do_count.h"
#include "todo/features/model_base/calendar_days.h"
#include "todo/features/offline/prefs_cache_store.h"
#include "todo/features/offline/todo_sync.h"

namespace velmora {
namespace {

constexpr qint64 kFirstId = 1'700'000'000'000;
constexpr qint64 kDay = 86'400'000;

CacheSnapshot accountOf(int lists, int tasksPerList) {
    QList<TodoList> all;
    SharedSequence<Task> tasks;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (int l = 0; l < lists; ++l) {
        const QString id = QStringLiteral("list-%1").arg(l);
        all.append(TodoList(id, QStringLiteral("List %1").arg(l), QStringLiteral("owner"), l + 1));
        for (int i = 0; i < tasksPerList; ++i) {
            Json fields = Json::object();
            if (i % 3 == 0) {
                // Due dates run from 10 days ago to 29 days ahead: i = 0 gives -10 days, i = 39
                // gives +29.
                fields["due"] = now + qint64(i % 40 - 10) * kDay;
                fields["availabledays"] = 5;
            }
            // Every fourth task is completed, so i = 12 is both due in 2 days and completed 12
            // days ago.
            const std::optional<qint64> completed =
                i % 4 == 0 ? std::optional<qint64>(now - qint64(i % 30) * kDay) : std::nullopt;
            // Ids restart in each list, so a task is identified only together with its list id.
            tasks.append(Task(kFirstId + i, id, QStringLiteral("Task %1").arg(i), kFirstId + i,
                              completed, 1.5, fields));
        }
    }
    return CacheSnapshot(all, tasks, {}, {}, QStringLiteral("list-0"));
}

void BM_ToDoCountsOfEveryList(benchmark::State& state) {
    auto store = std::make_shared<PrefsCacheStore>(std::make_shared<MemoryKeyValueStore>());
    finish(
        store->write(QStringLiteral("guest"), accountOf(int(state.range(0)), int(state.range(1)))));
    TodoSync sync(nullptr, store, std::chrono::seconds(20), QStringLiteral("guest"));
    finish(sync.start());
    for (auto _ : state) {
        // Working out the day is part of the timed loop.
        const qint64 today = localDayOf(QDateTime::currentDateTime());
        benchmark::DoNotOptimize(toDoCounts(sync, today));
    }
}
// 100 lists of 1000 tasks make 100,000 tasks per count.
BENCHMARK(BM_ToDoCountsOfEveryList)->Args({100, 1000})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
