// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/base/errors.h"
#include "core/storage/memory_key_value_store.h"
#include "core/storage/sqlite_key_value_store.h"

namespace velmora {
namespace {

// The same contract holds for the device store and the in-memory one.
class KeyValueStoreTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // null store.
        ASSERT_TRUE(_dir.isValid());
        _store = open();
    }
    // The test parameter picks the store: true opens a database file in the temporary directory,
    // false builds one in memory.
    std::unique_ptr<KeyValueStore> open() {
        if (GetParam()) {
            return SqliteKeyValueStore::open(path());
        }
        return std::make_unique<MemoryKeyValueStore>();
    }
    QString path() const { return _dir.filePath(QStringLiteral("prefs.sqlite")); }

    // Declared before the store and therefore destroyed after it, so the directory with the
    // database file is removed last.
    QTemporaryDir _dir;
    std::unique_ptr<KeyValueStore> _store;
};

TEST_P(KeyValueStoreTest, RoundTripsEveryKind) {
    // The quotes, the accented letter and the emoji, which takes two UTF-16 units in a QString,
    // would reveal a fault in escaping or in text conversion.
    const QString text = QStringLiteral("{\"name\":\"Caf\u00e9 \U0001F600\"}");
    // An item with colons, an empty item and one with a comma and a quote would not survive a list
    // stored by simply joining its items with a separator.
    const QStringList list{QStringLiteral("todo:1:Overdue"), QString(), QStringLiteral("a,b\"c")};
    EXPECT_TRUE(_store->setString(QStringLiteral("text"), text));
    EXPECT_TRUE(_store->setBool(QStringLiteral("flag"), true));
    EXPECT_TRUE(_store->setStringList(QStringLiteral("list"), list));
    EXPECT_TRUE(_store->setStringList(QStringLiteral("empty"), {}));

    EXPECT_EQ(_store->getString(QStringLiteral("text")), text);
    EXPECT_EQ(_store->getBool(QStringLiteral("flag")), true);
    EXPECT_EQ(_store->getStringList(QStringLiteral("list")), list);
    // An empty list has to come back as an empty list, different from the none that an absent key
    // gives.
    EXPECT_EQ(_store->getStringList(QStringLiteral("empty")), QStringList());
    EXPECT_EQ(_store->getString(QStringLiteral("absent")), std::nullopt);
}

TEST_P(KeyValueStoreTest, OverwriteAndRemove) {
    _store->setString(QStringLiteral("k"), QStringLiteral("one"));
    // A key holds one value whatever its kind, so writing a boolean replaces the text and the key
    // then reads as a boolean.
    _store->setBool(QStringLiteral("k"), false);
    EXPECT_EQ(_store->getBool(QStringLiteral("k")), false);
    EXPECT_TRUE(_store->remove(QStringLiteral("k")));
    EXPECT_FALSE(_store->contains(QStringLiteral("k")));
    // Removing a key that does not exist counts as success, so callers need not check for it
    // first.
    EXPECT_TRUE(_store->remove(QStringLiteral("never-there")));
}

TEST_P(KeyValueStoreTest, ReadingAnotherKindIsATypeError) {
    _store->setBool(QStringLiteral("flag"), true);
    // Values are not converted between kinds. A key of another kind throws, while an absent key
    // gives none, so the two cases stay distinct.
    EXPECT_THROW(_store->getString(QStringLiteral("flag")), TypeError);
    EXPECT_THROW(_store->getStringList(QStringLiteral("flag")), TypeError);
}

INSTANTIATE_TEST_SUITE_P(Stores, KeyValueStoreTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Sqlite" : "Memory"; });

TEST(SqliteKeyValueStoreTest, ValuesSurviveReopening) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.sqlite"));
    {
        // The block destroys this store before the file is opened again, so the values read below
        // can only come from the file.
        auto store = SqliteKeyValueStore::open(path);
        store->setString(QStringLiteral("velmora.todo.cache.v1.guest"), QStringLiteral("[1,2]"));
        store->setStringList(QStringLiteral("collapsed_groups"), {QStringLiteral("x")});
    }
    auto reopened = SqliteKeyValueStore::open(path);
    EXPECT_EQ(reopened->getString(QStringLiteral("velmora.todo.cache.v1.guest")),
              QStringLiteral("[1,2]"));
    EXPECT_EQ(reopened->getStringList(QStringLiteral("collapsed_groups")),
              QStringList{QStringLiteral("x")});
}

TEST(SqliteKeyValueStoreTest, FailedWriteReportsFalseAndKeepsOldValue) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.sqlite"));
    auto store = SqliteKeyValueStore::open(path);
    store->setString(QStringLiteral("k"), QStringLiteral("kept"));
    {
        // Another connection holds the write lock, so this write cannot land.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
        sqlite3_busy_timeout(other, 0);
        // The database keeps a -wal file, as a later test shows, and in that mode this lock shuts
        // out other writers but still lets connections read.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        // Opening has to succeed although the lock is held. Only the write that follows may fail,
        // and it reports this through its result and not by throwing.
        auto blocked = SqliteKeyValueStore::open(path, 0);
        EXPECT_FALSE(blocked->setString(QStringLiteral("k"), QStringLiteral("lost")));
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
    // Read through the first connection once the lock is gone: a write that returned false must
    // have left the old value in place.
    EXPECT_EQ(store->getString(QStringLiteral("k")), QStringLiteral("kept"));
}

TEST(SqliteKeyValueStoreTest, OpeningSomethingThatIsNotADatabaseFails) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.sqlite"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file needs content for this test, since SQLite takes an empty file for a new, empty
    // database.
    file.write(QByteArray(4096, 'x'));
    file.close();
    EXPECT_THROW(SqliteKeyValueStore::open(path), StorageException);
}

// What the file's mode lets others than its owner do; none for a missing file.
std::optional<mode_t> othersMode(const QString& path) {
    struct stat info {};
    if (::stat(path.toUtf8().constData(), &info) != 0) {
        return std::nullopt;
    }
    // The mask keeps the bits for group and others: mode 0644 gives 044, and mode 0600 gives 0.
    return info.st_mode & 077;
}

// The database holds the user's tasks and session: no other account on the machine may read it,
// whatever the umask, and a file left readable by an older version is closed up on opening.
TEST(SqliteKeyValueStoreTest, TheDatabaseAndItsLogFilesAreTheOwnersAlone) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.sqlite"));
    // The umask belongs to the whole process, so the old one is kept and put back at the end. With
    // 022 others may read new files by default, so a strict umask on the machine cannot make the
    // checks below pass.
    const mode_t umaskBefore = ::umask(022);
    {
        auto store = SqliteKeyValueStore::open(path);
        ASSERT_TRUE(store->setString(QStringLiteral("k"), QStringLiteral("v")));
        // SQLite normally deletes the -wal and -shm files when the last connection closes, so they
        // are checked while the store is open. A missing file gives none, which does not equal 0,
        // so it fails the check too.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            SCOPED_TRACE(suffix);
            EXPECT_EQ(othersMode(path + QLatin1String(suffix)), mode_t(0));
        }
    }
    ASSERT_EQ(::chmod(path.toUtf8().constData(), 0644), 0);
    {
        auto store = SqliteKeyValueStore::open(path);
        EXPECT_EQ(store->getString(QStringLiteral("k")), QStringLiteral("v"));
        // The mode set above gives 044 here, so a 0 shows that opening the store closed the file
        // up again, with its value still readable.
        EXPECT_EQ(othersMode(path), mode_t(0));
    }
    ::umask(umaskBefore);
}

}  // namespace
}  // namespace velmora
