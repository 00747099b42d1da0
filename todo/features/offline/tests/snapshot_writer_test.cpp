// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/offline/snapshot_writer.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "core/storage/sqlite_key_value_store.h"
#include "core/tests/support/await_task.h"
#include "todo/features/offline/prefs_cache_store.h"
#include "todo/features/offline/tests/failing_key_value_store.h"

namespace velmora {
namespace {

CacheSnapshot snapshotNamed(const QString& name) {
    return CacheSnapshot({TodoList("list-1", name, "owner", 1)}, {}, {}, {}, QString("list-1"));
}

QString nameIn(const std::optional<CacheSnapshot>& snapshot) {
    return snapshot && !snapshot->lists().isEmpty() ? snapshot->lists().first().name() : QString();
}

// Notes in `log` when `write` settles, and how.
QCoro::Task<void> noteSettled(QFuture<bool> write, QString name, QStringList& log) {
    const bool saved = co_await SnapshotWriter::saved(write);
    log.append(name + (saved ? " saved" : " not saved"));
}

std::string line(const QStringList& items) {
    return items.join(QStringLiteral(" | ")).toStdString();
}

// The writer over the device's real store, one of whose writes can be made to fail.
class SnapshotWriterTest : public ::testing::Test {
protected:
    SnapshotWriterTest()
        : _failing(std::make_shared<FailingKeyValueStore>(
              SqliteKeyValueStore::open(_dir.filePath(QStringLiteral("preferences.sqlite"))))),
          _store(std::make_shared<PrefsCacheStore>(_failing)),
          _writer(_store) {}

    /// Queues a write of a snapshot named `name` under `user`, noting when it settles and
    /// when its failure is reported.
    void queue(const QString& user, const QString& name) {
        const QList<QFuture<bool>> earlier = _writes;
        const QFuture<bool> write = _writer.write(user, snapshotNamed(name), [this, name, earlier] {
            // Reported in turn: every write queued before it has settled.
            const bool inTurn = std::all_of(earlier.begin(), earlier.end(),
                                            [](const QFuture<bool>& w) { return w.isFinished(); });
            _reports.append(name + (inTurn ? " reported in turn" : " reported too early"));
        });
        _writes.append(write);
        _notes.push_back(noteSettled(write, name, _log));
    }

    void waitForLog(qsizetype size) {
        ASSERT_TRUE(waitUntil([this, size] { return _log.size() >= size; })) << line(_log);
    }

    QString stored(const QString& user) { return nameIn(awaitTask(_store->read(user))); }

    QTemporaryDir _dir;
    std::shared_ptr<FailingKeyValueStore> _failing;
    std::shared_ptr<PrefsCacheStore> _store;
    SnapshotWriter _writer;
    QList<QFuture<bool>> _writes;
    QStringList _log;
    QStringList _reports;
    std::vector<QCoro::Task<void>> _notes;
};

TEST_F(SnapshotWriterTest, BeforeTheFirstWriteTheLatestIsSaved) {
    EXPECT_TRUE(_writer.latest().isFinished());
    EXPECT_TRUE(awaitTask(SnapshotWriter::saved(_writer.latest())));
}

TEST_F(SnapshotWriterTest, WritesSettleInTheOrderQueued) {
    // Writes of one user behind one not yet started are taken together by the store; the
    // others each take their own turn.
    const std::vector<std::pair<QString, QString>> writes = {
        {"ana", "A1"}, {"ben", "B1"}, {"ana", "A2"}, {"ana", "A3"}, {"guest", "G1"}, {"ben", "B2"},
    };
    for (const auto& [user, name] : writes) {
        queue(user, name);
    }
    EXPECT_TRUE(awaitTask(SnapshotWriter::saved(_writer.latest())));
    waitForLog(qsizetype(writes.size()));

    EXPECT_EQ(line(_log),
              line({"A1 saved", "B1 saved", "A2 saved", "A3 saved", "G1 saved", "B2 saved"}));
    EXPECT_EQ(stored("ana"), "A3");
    EXPECT_EQ(stored("ben"), "B2");
    EXPECT_EQ(stored("guest"), "G1");
}

TEST_F(SnapshotWriterTest, AFailedWriteIsReportedInTurnAndBlocksNothing) {
    struct Case {
        int failing;  // 1 = the first of the three writes
        QStringList log;
    };
    const std::vector<Case> cases = {
        {1, {"W1 not saved", "W2 saved", "W3 saved"}},
        {2, {"W1 saved", "W2 not saved", "W3 saved"}},
        {3, {"W1 saved", "W2 saved", "W3 not saved"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        _log.clear();
        _reports.clear();
        _failing->failWrite(c.failing);
        // One user each, so that each write is a write of its own on the device.
        const auto user = [&c](int i) {
            return QStringLiteral("case%1-user%2").arg(c.failing).arg(i);
        };
        for (int i = 1; i <= 3; ++i) {
            queue(user(i), QStringLiteral("W%1").arg(i));
        }
        EXPECT_EQ(awaitTask(SnapshotWriter::saved(_writer.latest())), c.failing != 3);
        waitForLog(c.log.size());
        EXPECT_EQ(line(_log), line(c.log));
        EXPECT_EQ(line(_reports), line({QStringLiteral("W%1 reported in turn").arg(c.failing)}));
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(stored(user(i)), i == c.failing ? QString() : QStringLiteral("W%1").arg(i))
                << i;
        }

        // A later write after the failure still lands.
        queue(user(c.failing), QStringLiteral("again"));
        EXPECT_TRUE(awaitTask(SnapshotWriter::saved(_writer.latest())));
        EXPECT_EQ(stored(user(c.failing)), "again");
        waitForLog(c.log.size() + 1);
    }
}

}  // namespace
}  // namespace velmora
