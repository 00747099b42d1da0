// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QLocale>

#include "todo/features/tasks/quick_add.h"

namespace velmora {
namespace {

// The parser runs on every keystroke in the name field, so one line must cost microseconds.
void parseLines(benchmark::State& state, const QStringList& lines) {
    // Read once before the timed loop, so every iteration parses against the same moment and the
    // clock call is not measured.
    const QDateTime now = QDateTime::currentDateTime();
    // Fixed rather than taken from the system, so the machine's regional settings cannot change
    // what is measured.
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    for (auto _ : state) {
        for (const QString& line : lines) {
            // The parsed result is otherwise unused; this keeps the compiler from dropping the
            // work.
            benchmark::DoNotOptimize(parseQuickAdd(line, now, locale));
        }
    }
    // With one line in the list, 1,000 iterations count as 1,000 items.
    state.SetItemsProcessed(state.iterations() * lines.size());
}

void BM_QuickAddTypicalLine(benchmark::State& state) {
    parseLines(state, {QStringLiteral("Call the dentist tomorrow about the crown #health")});
}
BENCHMARK(BM_QuickAddTypicalLine);

void BM_QuickAddRepeatLine(benchmark::State& state) {
    parseLines(state, {QStringLiteral("Pay rent every month on the 1st")});
}
BENCHMARK(BM_QuickAddRepeatLine);

void BM_QuickAddPlainLine(benchmark::State& state) {
    parseLines(state, {QStringLiteral("Buy milk, eggs and bread for the weekend trip")});
}
BENCHMARK(BM_QuickAddPlainLine);

}  // namespace
}  // namespace velmora
