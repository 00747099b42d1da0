// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <QList>
#include <QRandomGenerator>

#include "todo/features/model_base/calendar_days.h"
#include "todo/features/tasks/tags.h"
#include "todo/features/tasks/task_group.h"
#include "todo/features/tasks/task_transfer.h"

namespace velmora {
namespace {

// Measures grouping, export, import parsing, tag counting, search and tag filtering over synthetic
// task lists. Each benchmark prepares its list or text before the timed loop, so that cost stays
// out of the result, and afterwards reports its throughput through one shared helper. The random
// generator has a fixed seed, so a given build draws the same sequence on every run, while due and
// completion times are offsets from the current clock.
const char* const kWords[] = {"buy", "call", "fix", "plan", "read", "write", "clean", "book"};
const char* const kTags[] = {"#home", "#work", "#errands", "#home/garden", "#family", "#q1"};

// A third due within ±60 days, a fifth completed, a tenth repeating, names with tags.
QList<Task> generatedTasks(int count, const QDateTime& now) {
    QRandomGenerator random(11);
    QList<Task> tasks;
    tasks.reserve(count);
    const qint64 nowMillis = now.toMSecsSinceEpoch();
    for (int i = 0; i < count; ++i) {
        // The bounds 8 and 6 are the lengths of kWords and kTags: a shorter array with the old
        // bound would be read past its end, and an added entry would never be drawn. The
        // three-string arg() fills %1 to %3 in one pass and the second call fills %4, giving for
        // example "buy plan #home item 7".
        const QString name = QStringLiteral("%1 %2 %3 item %4")
                                 .arg(QLatin1String(kWords[random.bounded(8)]),
                                      QLatin1String(kWords[random.bounded(8)]),
                                      QLatin1String(kTags[random.bounded(6)]))
                                 .arg(i);
        // Adding the index makes the first argument different for each task. About one task in
        // three also gets a random value from 0 up to, but not including, 8.
        Task task(
            1'600'000'000'000 + i, "list", name, std::nullopt, std::nullopt,
            random.bounded(3) == 0 ? std::optional<double>(random.bounded(8.0)) : std::nullopt);
        if (i % 3 == 0) {
            // The upper bound is exclusive, so 61 gives offsets from -60 to 60 days.
            task = task.withDue(addDays(now, random.bounded(-60, 61)));
        }
        if (i % 5 == 0) {
            // The cast makes the product 64-bit: 400 days are 34,560,000,000 ms, which does not
            // fit a 32-bit int.
            task = task.withCompleted(nowMillis - random.bounded(qint64(400) * 86'400'000));
        }
        // Multiples of 10 are also multiples of 5, so every repeating task here is completed too;
        // index 30 is due, completed and repeating at once. The note adds a tag that occurs in no
        // name.
        if (i % 10 == 0) {
            RepeatRule rule;
            rule.days = 7;
            rule.weekdays = QList<qint64>{1, 3, 5};
            task = task.withRepeat(rule).withNotes(QStringLiteral("every week #routine"));
        }
        tasks.append(task);
    }
    return tasks;
}

void reportTasks(benchmark::State& state, qint64 perIteration) {
    // The count covers the whole run: 3 iterations over 10'000 tasks report 30'000 items.
    state.SetItemsProcessed(state.iterations() * perIteration);
}

void BM_GroupTasks(benchmark::State& state) {
    const QDateTime now = QDateTime::currentDateTime();
    const QList<Task> tasks = generatedTasks(int(state.range(0)), now);
    for (auto _ : state) {
        // DoNotOptimize keeps the unused result alive, so the compiler cannot drop the call being
        // timed.
        benchmark::DoNotOptimize(groupTasks(tasks, now));
    }
    reportTasks(state, tasks.size());
}
BENCHMARK(BM_GroupTasks)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_ExportTasks(benchmark::State& state) {
    const QDateTime now = QDateTime::currentDateTime();
    const QList<Task> tasks = generatedTasks(int(state.range(0)), now);
    for (auto _ : state) {
        benchmark::DoNotOptimize(exportTasks(tasks));
    }
    reportTasks(state, tasks.size());
}
BENCHMARK(BM_ExportTasks)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_ParseImport(benchmark::State& state) {
    const QDateTime now = QDateTime::currentDateTime();
    const QString text = exportTasks(generatedTasks(int(state.range(0)), now));
    for (auto _ : state) {
        // The counter restarts in each iteration, so every parse draws the same numbers from 1
        // upwards and the iterations stay comparable.
        qint64 next = 1;
        benchmark::DoNotOptimize(parseImport(
            text, [](qint64) { return false; }, "target", [&next] { return next++; }, now));
    }
    reportTasks(state, state.range(0));
    // Counts UTF-8 bytes, since QString::size() would give UTF-16 units instead.
    state.counters["bytes"] = double(text.toUtf8().size());
}
BENCHMARK(BM_ParseImport)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_TagCounts(benchmark::State& state) {
    const QList<Task> tasks = generatedTasks(int(state.range(0)), QDateTime::currentDateTime());
    for (auto _ : state) {
        benchmark::DoNotOptimize(tagCounts(tasks, {"garden"}));
    }
    reportTasks(state, tasks.size());
}
BENCHMARK(BM_TagCounts)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_Search(benchmark::State& state) {
    const QList<Task> tasks = generatedTasks(int(state.range(0)), QDateTime::currentDateTime());
    for (auto _ : state) {
        // Built inside the loop, so preparing the query is part of the measured time, unlike the
        // filter in BM_TagFilter, which is parsed once beforehand.
        const SearchQuery query(QStringLiteral("home buy"));
        int found = 0;
        for (const Task& task : tasks) {
            found += query.matches(task) ? 1 : 0;
        }
        // Using the total keeps the matching loop from being optimized away.
        benchmark::DoNotOptimize(found);
    }
    reportTasks(state, tasks.size());
}
BENCHMARK(BM_Search)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_TagFilter(benchmark::State& state) {
    const QList<Task> tasks = generatedTasks(int(state.range(0)), QDateTime::currentDateTime());
    const TagFilter filter = TagFilter::parse(QStringLiteral("!work,errands"));
    for (auto _ : state) {
        int kept = 0;
        for (const Task& task : tasks) {
            kept += filter.matches(task) ? 1 : 0;
        }
        benchmark::DoNotOptimize(kept);
    }
    reportTasks(state, tasks.size());
}
BENCHMARK(BM_TagFilter)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
