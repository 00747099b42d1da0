// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <random>

#include "core/storage/sqlite_key_value_store.h"
#include "core/tests/support/await_task.h"
#include "core/tests/support/event_loop.h"
#include "todo/features/offline/prefs_cache_store.h"

namespace velmora {
namespace {

// As in the child: save N renames the task at N % kSlots.
constexpr int kSlots = 20;

int fromEnvironment(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// "ok" when SQLite finds nothing wrong with the database.
std::string integrityOf(const QString& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

// A child process saves the guest snapshot through a real engine on the real device store, over
// and over, and is killed at a random moment; after each kill the store must open, the snapshot
// read, and every save the child reported done be there. VELMORA_CRASH_KILLS sets the number of
// kills (the soak script asks for hundreds).
class CrashSafetyTest : public ::testing::Test {
protected:
    QString database() const { return _folder.filePath(QStringLiteral("preferences.sqlite")); }

    /// Runs the child from save `first` on, kills it `wait` after it is ready, and gives the
    /// saves it reported done.
    QList<qint64> runAndKill(qint64 first, std::chrono::milliseconds wait) {
        QProcess child;
        child.start(QStringLiteral(VELMORA_CRASH_CHILD), {database(), QString::number(first)});
        EXPECT_TRUE(child.waitForStarted(10000)) << child.errorString().toStdString();
        QByteArray out;
        EXPECT_TRUE(waitUntil(
            [&] {
                out += child.readAllStandardOutput();
                return out.startsWith("ready\n") || child.state() == QProcess::NotRunning;
            },
            60000))
            << "the child never got ready";
        QThread::msleep(static_cast<unsigned long>(wait.count()));
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished(10000);
        out += child.readAllStandardOutput();
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit)
            << "the child ended by itself: " << child.readAllStandardError().toStdString();
        QList<qint64> saved;
        static const QRegularExpression line(QStringLiteral("^saved (\\d+)$"),
                                             QRegularExpression::MultilineOption);
        for (auto match = line.globalMatch(QString::fromLatin1(out)); match.hasNext();) {
            saved.append(match.next().captured(1).toLongLong());
        }
        return saved;
    }

    /// The number of the save each slot holds now, as the next start reads it; -1 for a slot
    /// that holds none yet. Empty when there is no snapshot.
    QList<qint64> storedSaves() {
        EXPECT_EQ(integrityOf(database()), "ok");
        PrefsCacheStore store(SqliteKeyValueStore::open(database()));
        const std::optional<CacheSnapshot> snapshot = awaitTask(store.read("guest"));
        QList<qint64> saves;
        if (!snapshot) {
            return saves;
        }
        static const QRegularExpression name(QStringLiteral("^Save (\\d+)$"));
        for (const TaskRecord& record : snapshot->records().mid(0, kSlots)) {
            const auto match = name.match(record.current().name());
            saves.append(match.hasMatch() ? match.captured(1).toLongLong() : -1);
        }
        return saves;
    }

    QTemporaryDir _folder;
};

TEST_F(CrashSafetyTest, EverySaveReportedDoneSurvivesAKill) {
    const int kills = fromEnvironment("VELMORA_CRASH_KILLS", 3);
    std::mt19937 random(std::random_device{}());
    // The latest save reported done for each slot.
    QList<qint64> reported(kSlots, -1);
    qint64 next = 0;
    int savesSeen = 0;
    for (int kill = 0; kill < kills; ++kill) {
        const auto wait = std::chrono::milliseconds(
            std::uniform_int_distribution<int>(0, kill == 0 ? 50 : 300)(random));
        SCOPED_TRACE("kill " + std::to_string(kill + 1) + " after " + std::to_string(wait.count()) +
                     " ms");
        const QList<qint64> saved = runAndKill(next, wait);
        for (const qint64 n : saved) {
            reported[int(n % kSlots)] = n;
        }
        savesSeen += int(saved.size());
        const QList<qint64> stored = storedSaves();
        if (stored.isEmpty()) {
            ASSERT_TRUE(saved.isEmpty()) << "the snapshot is gone after reported saves";
            continue;
        }
        ASSERT_EQ(stored.size(), kSlots);
        for (int slot = 0; slot < kSlots; ++slot) {
            EXPECT_GE(stored[slot], reported[slot]) << "slot " << slot << " lost a reported save";
        }
        // Saves after the last reported one may have landed too; the next run goes on beyond.
        next = std::max(next, *std::max_element(stored.cbegin(), stored.cend()) + 1);
        if (!saved.isEmpty()) {
            next = std::max(next, saved.last() + 1);
        }
        if (::testing::Test::HasFailure()) {
            return;
        }
    }
    RecordProperty("saves", savesSeen);
    std::printf("%d kills, %d saves reported done\n", kills, savesSeen);
}

}  // namespace
}  // namespace velmora
