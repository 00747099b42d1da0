// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/offline/prefs_cache_store.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/base/errors.h"
#include "core/storage/sqlite_key_value_store.h"
#include "core/tests/support/await_task.h"
#include "todo/features/offline/snapshot_text.h"
#include "todo/features/offline/tests/failing_key_value_store.h"

namespace velmora {
namespace {

// Checks that cache snapshots are kept per user in a key-value store and come back unchanged. The
// fixture stacks the snapshot store on a wrapper that can make writes fail, and the wrapper on an
// SQLite store in a temporary directory. Tests write and read through the top of this stack, while
// they plant or inspect raw values directly in the device store at the bottom. Unreadable
// snapshots must move to a second key instead of being lost, and calls that overlap must take
// effect in the order they were made.
CacheSnapshot snapshotNamed(const QString& name) {
    const Task task(1000, "list-1", name, 7);
    return CacheSnapshot({TodoList("list-1", "Todo", "owner", 1)}, {task},
                         {TaskRecord(task, task.withName(name + " changed"))}, {},
                         QString("list-1"));
}

// Gives the name of the first task. A missing snapshot and one without tasks both give an empty
// string, so a comparison with a real name fails for either.
QString nameIn(const std::optional<CacheSnapshot>& snapshot) {
    return snapshot && !snapshot->tasks().isEmpty() ? snapshot->tasks().toList().first().name()
                                                    : QString();
}

class PrefsCacheStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(_dir.isValid());
        reopen();
    }

    // Lets go of the stack from the top down, so that the old database handle is released before
    // the same file is opened again. What a later read finds must then come from the disk and not
    // from an object left in memory.
    void reopen() {
        _store.reset();
        _failing.reset();
        _device.reset();
        _device = SqliteKeyValueStore::open(_dir.filePath("preferences.sqlite"));
        _failing = std::make_shared<FailingKeyValueStore>(_device);
        _store = std::make_unique<PrefsCacheStore>(_failing);
    }

    std::optional<CacheSnapshot> read(const QString& user) { return awaitTask(_store->read(user)); }
    void write(const QString& user, const CacheSnapshot& snapshot) {
        awaitTask(_store->write(user, snapshot));
    }

    // Members are destroyed in reverse order, so the stores let go of the database before the
    // directory holding it is removed.
    QTemporaryDir _dir;
    std::shared_ptr<KeyValueStore> _device;
    std::shared_ptr<FailingKeyValueStore> _failing;
    std::unique_ptr<PrefsCacheStore> _store;
};

TEST_F(PrefsCacheStoreTest, SnapshotSurvivesReopeningTheDatabase) {
    const CacheSnapshot original = snapshotNamed("Milk");
    write("user-1", original);
    reopen();
    const std::optional<CacheSnapshot> read = this->read("user-1");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->toJson(), original.toJson());
    // Reading from the device store pins the stored form: the key is the fixed prefix followed by
    // the user id, and the value is the snapshot's JSON text.
    EXPECT_EQ(parseJson(_device->getString("velmora.todo.cache.v1.user-1")->toUtf8()),
              original.toJson());
    // Snapshots are separate for each user id, so neither another user nor the guest sees the one
    // written for user-1.
    EXPECT_EQ(this->read("user-2"), std::nullopt);
    EXPECT_EQ(this->read("guest"), std::nullopt);
}

// One way to spoil a stored snapshot. When text is false the value planted is not a string, and
// the test must read it back as a boolean.
struct DamagedCase {
    const char* what;
    std::function<void(KeyValueStore&, const QString&)> store;
    bool text = true;
};

// The cases go from text that does not parse, through JSON of the wrong shape, to a value of
// another type. The decimal case holds 3.0, a whole number that is still refused because it is not
// written as an integer.
const DamagedCase kDamaged[] = {
    {"not JSON", [](KeyValueStore& s, const QString& k) { s.setString(k, "{\"lists\": ["); }},
    {"not an object", [](KeyValueStore& s, const QString& k) { s.setString(k, "[1, 2]"); }},
    {"without list records",
     [](KeyValueStore& s, const QString& k) {
         s.setString(k, R"({"lists":[],"tasks":[],"records":[]})");
     }},
    {"a list record with a decimal base version",
     [](KeyValueStore& s, const QString& k) {
         s.setString(k, R"({"lists":[],"tasks":[],"records":[],)"
                        R"("listRecords":[{"listId":"l","name":"n","baseVersion":3.0}]})");
     }},
    {"another kind of value", [](KeyValueStore& s, const QString& k) { s.setBool(k, true); },
     false},
};

TEST_F(PrefsCacheStoreTest, DamagedSnapshotIsMovedAsideNotDeleted) {
    const QString key = "velmora.todo.cache.v1.user-1";
    const QString aside = key + ".damaged";
    for (const DamagedCase& c : kDamaged) {
        SCOPED_TRACE(c.what);
        // An older value already lies under the second key, so the checks below show that the
        // newer damaged snapshot replaces it.
        _device->setString(aside, "an older damaged snapshot");
        c.store(*_device, key);

        EXPECT_EQ(read("user-1"), std::nullopt);
        EXPECT_FALSE(_device->contains(key));
        ASSERT_TRUE(_device->contains(aside));
        if (c.text) {
            EXPECT_NE(_device->getString(aside), "an older damaged snapshot");
        } else {
            EXPECT_EQ(_device->getBool(aside), true);
        }
        // The second read finds nothing under the main key. It must also leave the copy moved
        // aside by the first read where it is.
        EXPECT_EQ(read("user-1"), std::nullopt);
        EXPECT_TRUE(_device->contains(aside));
    }
}

TEST_F(PrefsCacheStoreTest, DamagedSnapshotKeepsItsExactText) {
    // This parses as JSON and has the expected arrays, but its task holds nothing except a list
    // id, so the snapshot as a whole is refused.
    const QString text = R"({"lists":[],"tasks":[{"listId":"l"}],"records":[],"listRecords":[]})";
    _device->setString("velmora.todo.cache.v1.guest", text);
    EXPECT_EQ(read("guest"), std::nullopt);
    EXPECT_EQ(_device->getString("velmora.todo.cache.v1.guest.damaged"), text);
    // A new snapshot goes under the main key again, and the damaged text beside it must survive
    // both this write and the read that follows.
    write("guest", snapshotNamed("Fresh"));
    EXPECT_EQ(nameIn(read("guest")), "Fresh");
    EXPECT_EQ(_device->getString("velmora.todo.cache.v1.guest.damaged"), text);
}

// The device store itself takes and gives UTF-8 bytes; the wrapper above goes through QString.
TEST_F(PrefsCacheStoreTest, TheDeviceStoreKeepsEveryKindOfTextExactly) {
    PrefsCacheStore direct(_device);
    // The last character is half of a surrogate pair, which has no UTF-8 form. It is stored as a
    // question mark, as the final check shows; the quotes, control characters and emoji before it
    // must come back exactly.
    const QString awkward = QString::fromUtf8("é € 😀 \" \\ \t\n ") + QChar(0x01) + QChar(0xd800);
    const CacheSnapshot original = snapshotNamed(awkward);
    awaitTask(direct.write("user-1", original));
    EXPECT_EQ(parseJson(_device->getString("velmora.todo.cache.v1.user-1")->toUtf8()),
              original.toJson());
    const std::optional<CacheSnapshot> read = awaitTask(direct.read("user-1"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->toJson(), original.toJson());
    EXPECT_EQ(nameIn(read), QString(awkward).replace(QChar(0xd800), QChar('?')));
}

TEST_F(PrefsCacheStoreTest, TheDeviceStoreMovesDamagedSnapshotsAsideToo) {
    PrefsCacheStore direct(_device);
    const QString key = "velmora.todo.cache.v1.user-1";
    for (const DamagedCase& c : kDamaged) {
        SCOPED_TRACE(c.what);
        c.store(*_device, key);
        EXPECT_EQ(awaitTask(direct.read("user-1")), std::nullopt);
        EXPECT_FALSE(_device->contains(key));
        EXPECT_TRUE(_device->contains(key + ".damaged"));
    }
}

// Stored bytes that are not UTF-8 read as they always did through text: each bad sequence
// becomes a replacement character, and the rest of the snapshot is kept.
TEST_F(PrefsCacheStoreTest, BytesThatAreNotUtf8AreReadNotDiscarded) {
    PrefsCacheStore direct(_device);
    std::string text;
    appendSnapshotText(text, snapshotNamed("Milk XX"));
    // XX is a plain ASCII marker that is easy to find in the finished text. It is swapped for two
    // bytes that cannot occur in UTF-8, which leaves the JSON around them intact. Only the first
    // occurrence is changed, and nameIn reads that one back.
    const auto bad = text.find("XX");
    text.replace(bad, 2, "\xff\xfe");
    // The bytes are stored raw, since passing them through a QString would already have replaced
    // them.
    ASSERT_TRUE(_device->setUtf8("velmora.todo.cache.v1.user-1", QByteArrayView(text)));
    const std::optional<CacheSnapshot> read = awaitTask(direct.read("user-1"));
    EXPECT_EQ(nameIn(read), QString::fromUtf8("Milk \xef\xbf\xbd\xef\xbf\xbd"));
    EXPECT_FALSE(_device->contains("velmora.todo.cache.v1.user-1.damaged"));
}

TEST_F(PrefsCacheStoreTest, RejectedWriteFailsAndKeepsThePreviousSnapshot) {
    write("user-1", snapshotNamed("First"));
    // Arms the wrapper so that the write of Second is refused; the write of Third further down
    // goes through again.
    _failing->failWrite(1);
    try {
        write("user-1", snapshotNamed("Second"));
        // Reached only when no exception came. It records a failure but lets the test continue, so
        // the stored state is still checked.
        ADD_FAILURE() << "the write should have failed";
    } catch (const StateError& e) {
        EXPECT_EQ(e.message(), "The device did not save the data.");
    }
    EXPECT_EQ(nameIn(read("user-1")), "First");
    write("user-1", snapshotNamed("Third"));
    EXPECT_EQ(nameIn(read("user-1")), "Third");
}

TEST_F(PrefsCacheStoreTest, ClearRemovesOnlyTheGuestSnapshot) {
    write("guest", snapshotNamed("Guest"));
    write("user-1", snapshotNamed("User"));
    awaitTask(_store->clear());
    EXPECT_EQ(read("guest"), std::nullopt);
    EXPECT_EQ(nameIn(read("user-1")), "User");
}

TEST_F(PrefsCacheStoreTest, OperationsTakeEffectInTheOrderOfTheCalls) {
    // None of these is awaited before the next is called.
    auto first = _store->write("guest", snapshotNamed("A"));
    auto second = _store->write("guest", snapshotNamed("B"));
    auto third = _store->write("guest", snapshotNamed("C"));
    // This read is called after the three writes and before the clear. It must give C even though
    // its result is awaited when the clear and the write of D have already been asked for.
    auto readAfterWrites = _store->read("guest");
    auto cleared = _store->clear();
    auto readAfterClear = _store->read("guest");
    auto last = _store->write("guest", snapshotNamed("D"));
    awaitTask(std::move(first));
    awaitTask(std::move(second));
    awaitTask(std::move(third));
    EXPECT_EQ(nameIn(awaitTask(std::move(readAfterWrites))), "C");
    awaitTask(std::move(cleared));
    EXPECT_EQ(awaitTask(std::move(readAfterClear)), std::nullopt);
    awaitTask(std::move(last));
    EXPECT_EQ(nameIn(read("guest")), "D");
}

}  // namespace
}  // namespace velmora
