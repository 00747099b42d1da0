// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <QList>

#include "todo/features/model_base/calendar_days.h"
#include "todo/features/reminders/reminder_planner.h"

namespace velmora {
namespace {

// The runner re-plans the next 14 days after each change: 14 groupings of every task.
void BM_PlanReminders(benchmark::State& state) {
    const QDateTime now = QDateTime::currentDateTime();
    QList<Task> tasks;
    for (int i = 0; i < state.range(0); ++i) {
        Task task(1'600'000'000'000 + i, "list", QStringLiteral("Task %1").arg(i));
        tasks.append(i % 3 == 0 ? task.withDue(addDays(now, i % 121 - 60)) : task);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(planReminders(tasks, now, 900));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlanReminders)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
