// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <QList>
#include <QRandomGenerator>

#include "todo/features/model_base/calendar_days.h"
#include "todo/features/tasks/task.h"

namespace velmora {
namespace {

// 10,000 tasks due within ±60 days of now, at local noon as stored.
QList<Task> datedTasks(int count, const QDateTime& now) {
    // The fixed seed repeats the same offsets in every run, so timings can be compared; the dates
    // themselves still move with `now`.
    QRandomGenerator random(7);
    QList<Task> tasks;
    tasks.reserve(count);
    for (int i = 0; i < count; ++i) {
        Task task(1'700'000'000'000 + i, "list", QStringLiteral("Task %1").arg(i));
        // The upper bound of `bounded` is exclusive: the due offsets run from -60 to 60 and the
        // now-days from 1 to 7.
        tasks.append(
            task.withDue(addDays(now, random.bounded(-60, 61))).withNowDays(random.bounded(1, 8)));
    }
    return tasks;
}

// `perIteration` is the number of tasks one pass walks: 50 passes over 10,000 tasks report 500,000
// items, while the "tasks" counter stays at 10,000.
void reportTasks(benchmark::State& state, qint64 perIteration) {
    state.SetItemsProcessed(state.iterations() * perIteration);
    state.counters["tasks"] = double(perIteration);
}

void BM_PriorityAt(benchmark::State& state) {
    const QDateTime now = QDateTime::currentDateTime();
    const QList<Task> tasks = datedTasks(int(state.range(0)), now);
    for (auto _ : state) {
        // Adding up the results gives each call a use, so one DoNotOptimize after the loop keeps
        // them all without a barrier per task.
        double sum = 0;
        for (const Task& task : tasks) {
            sum += task.priorityAt(now);
        }
        benchmark::DoNotOptimize(sum);
    }
    reportTasks(state, tasks.size());
}
BENCHMARK(BM_PriorityAt)->Arg(10'000)->Unit(benchmark::kMillisecond);

// The first pass after start or a change of zone, before any conversion is cached.
void BM_PriorityAtColdCache(benchmark::State& state) {
    const QDateTime now = QDateTime::currentDateTime();
    const QList<Task> tasks = datedTasks(int(state.range(0)), now);
    for (auto _ : state) {
        // Inside the timed loop on purpose: without it only the first iteration would start cold.
        // The cost of the reset itself is therefore part of the result.
        resetCalendarCache();
        double sum = 0;
        for (const Task& task : tasks) {
            sum += task.priorityAt(now);
        }
        benchmark::DoNotOptimize(sum);
    }
    reportTasks(state, tasks.size());
}
BENCHMARK(BM_PriorityAtColdCache)->Arg(10'000)->Unit(benchmark::kMillisecond);

void BM_DaysAway(benchmark::State& state) {
    const QDateTime now = QDateTime::currentDateTime();
    const QList<Task> tasks = datedTasks(int(state.range(0)), now);
    for (auto _ : state) {
        qint64 sum = 0;
        for (const Task& task : tasks) {
            // Dereferencing `due()` unchecked relies on `datedTasks` giving every task a due date.
            // The conversion from milliseconds is measured too.
            sum += daysAway(fromMillis(*task.due()), now);
        }
        benchmark::DoNotOptimize(sum);
    }
    reportTasks(state, tasks.size());
}
BENCHMARK(BM_DaysAway)->Arg(10'000)->Unit(benchmark::kMillisecond);

// The same loop as a caller over many tasks writes it: the zone is checked once per batch.
void BM_DaysAwayInBatch(benchmark::State& state) {
    const QDateTime now = QDateTime::currentDateTime();
    const QList<Task> tasks = datedTasks(int(state.range(0)), now);
    for (auto _ : state) {
        // Needs a name and this scope: an unnamed temporary would be destroyed before the inner
        // loop began. It is made anew in each iteration, so its setup is timed as well.
        const CalendarBatch batch;
        qint64 sum = 0;
        for (const Task& task : tasks) {
            sum += daysAway(fromMillis(*task.due()), now);
        }
        benchmark::DoNotOptimize(sum);
    }
    reportTasks(state, tasks.size());
}
BENCHMARK(BM_DaysAwayInBatch)->Arg(10'000)->Unit(benchmark::kMillisecond);

// The day distance on stored milliseconds, as the grouping of a list computes it.
void BM_DaysAwayFromStoredMillis(benchmark::State& state) {
    const QDateTime now = QDateTime::currentDateTime();
    const QList<Task> tasks = datedTasks(int(state.range(0)), now);
    for (auto _ : state) {
        // Worked out once per pass, inside the timing, so each task adds only the lookup of its
        // own day and the comparison.
        const qint64 today = localDayOf(now);
        qint64 sum = 0;
        for (const Task& task : tasks) {
            sum += daysBetween(localDayOf(*task.due()), today);
        }
        benchmark::DoNotOptimize(sum);
    }
    reportTasks(state, tasks.size());
}
BENCHMARK(BM_DaysAwayFromStoredMillis)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
