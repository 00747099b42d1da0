// SPDX-License-Identifier: GPL-3.0-or-later
// The child of the crash-safety test: a guest engine on the real device store that saves its
// snapshot over and over until it is killed. After each save that the store reports as done, it
// prints "saved N": from then on, save N must survive any crash.
//
// Usage: snapshot_crash_child DATABASE FIRST
// It keeps a fixed set of tasks (made on its first run), and save N renames task N % kSlots to
// "Save N", so the snapshot keeps its size however often the child is restarted.

#include <QCoreApplication>
#include <QStandardPaths>
#include <cstdio>

#include "core/async/detach.h"
#include "core/storage/sqlite_key_value_store.h"
#include "todo/features/offline/prefs_cache_store.h"
#include "todo/features/offline/todo_sync.h"

namespace velmora {
namespace {

constexpr int kSlots = 20;
// Bulk that makes each write take a while, so kills land inside writes too.
constexpr int kBulk = 2000;

QString slotName(int slot) {
    return QStringLiteral("Slot %1").arg(slot);
}

QCoro::Task<void> saveForever(TodoSync& engine, qint64 first) {
    co_await engine.start();
    const QString listId = *engine.defaultListId();
    if (engine.tasksFor(listId).isEmpty()) {
        QList<Task> tasks;
        for (int i = 0; i < kSlots + kBulk; ++i) {
            tasks.append(engine.newTask(listId)
                             .withName(i < kSlots ? slotName(i) : QStringLiteral("Bulk %1").arg(i))
                             .withNotes(QString(40, QLatin1Char('n'))));
        }
        engine.save(tasks);
    }
    const QList<Task> tasks = engine.tasksFor(listId);
    std::printf("ready\n");
    std::fflush(stdout);
    for (qint64 n = first;; ++n) {
        const Task& task = tasks[int(n % kSlots)];
        engine.save({task.withName(QStringLiteral("Save %1").arg(n))});
        if (!co_await engine.whenSaved()) {
            std::fprintf(stderr, "save %lld failed\n", static_cast<long long>(n));
            QCoreApplication::exit(1);
            co_return;
        }
        std::printf("saved %lld\n", static_cast<long long>(n));
        std::fflush(stdout);
    }
}

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
    using namespace velmora;
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: snapshot_crash_child DATABASE FIRST\n");
        return 2;
    }
    auto store = std::make_shared<PrefsCacheStore>(
        std::shared_ptr<KeyValueStore>(SqliteKeyValueStore::open(QString::fromLocal8Bit(argv[1]))));
    TodoSync engine(nullptr, store, std::chrono::seconds(20),
                    QString::fromLatin1(TodoSync::guestUser));
    detach(saveForever(engine, QByteArray(argv[2]).toLongLong()));
    return app.exec();
}
