// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: parseImport reads whatever a user pastes or picks, so it must never crash,
// hang or grow without bound, and what it accepts must respect the stored limits.
#include <QByteArray>
#include <QSet>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "core/base/errors.h"
#include "todo/features/model_base/calendar_days.h"
#include "todo/features/model_base/field_values.h"
#include "todo/features/tasks/task_transfer.h"

// Aborts with the broken invariant, so the fuzzer keeps the input that broke it.
#define check(condition)                                                \
    do {                                                                \
        if (!(condition)) {                                             \
            std::fprintf(stderr, "invariant broken: %s\n", #condition); \
            std::abort();                                               \
        }                                                               \
    } while (false)

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A zone with daylight-saving changes, so relative days cross them.
    ::setenv("TZ", "Europe/Berlin", 1);
    ::tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace velmora;
    static const QDateTime now = localDateTime(QDate(2026, 3, 28), QTime(23, 30));
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    qint64 nextId = 1'000'000'000'000;
    const auto exists = [](qint64 id) { return id % 7 == 0; };
    const auto newId = [&nextId, &exists] {
        while (exists(nextId)) {
            ++nextId;
        }
        return nextId++;
    };
    ImportResult result;
    try {
        result = parseImport(text, exists, QStringLiteral("list"), newId, now);
    } catch (const FormatException&) {
        return 0;
    }
    QSet<qint64> ids;
    for (const Task& task : result.added) {
        check(task.listId() == QStringLiteral("list"));
        check(!ids.contains(task.created()) && !exists(task.created()));
        ids.insert(task.created());
        check(task.name().size() <= kMaxNameLength && !task.name().trimmed().isEmpty());
        check(task.notes().value_or(QString()).size() <= kMaxNotesLength);
        check(dumpJson(task.fields()).size() <= kMaxImportedFieldsBytes);
        check(!task.modified() && !task.deleted());
    }
    check(result.skipped >= 0 && result.shortened <= result.added.size());

    // What was accepted must export and read back into an empty list in full.
    const QString exported = exportTasks(result.added);
    qint64 freshId = 1;
    const ImportResult again = parseImport(
        exported, [](qint64) { return false; }, QStringLiteral("list"),
        [&freshId] { return freshId++; }, now);
    check(again.added.size() == result.added.size());
    return 0;
}
