// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/offline/todo_sync.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include "core/api/api_client.h"
#include "core/base/errors.h"
#include "core/storage/sqlite_key_value_store.h"
#include "core/tests/support/await_task.h"
#include "core/tests/support/event_loop.h"
#include "core/tests/support/time_zone_scope.h"
#include "todo/features/model_base/calendar_days.h"
#include "todo/features/offline/prefs_cache_store.h"
#include "todo/features/offline/tests/failing_key_value_store.h"
#include "todo/features/offline/tests/task_printing.h"
#include "todo/features/todo_api/todo_repository.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;

// These tests drive one sync engine directly, with its clock, its random bytes and its storage
// under the test's control. A test usually writes a snapshot to the device, starts an engine for a
// user, edits, waits for the write and reads the snapshot back. Signed-in engines talk to a port
// where nothing listens, so their runs end offline and edits stay pending. The guest engine has no
// server at all, which keeps runs out of tests about recording. The keys here reach the raw stored
// text behind the cache store.
const QString kUserKey = "velmora.todo.cache.v1.user-1";
const QString kGuestKey = "velmora.todo.cache.v1.guest";

const Task kWater(1000, "list-1", "Water plants", 11, std::nullopt, 1.5);
const Task kRent(2000, "list-1", "Pay rent", 12, std::nullopt, 0.5);
const Task kReport(3000, "list-2", "Report", 13, std::nullopt, 1.5);

// An account with nothing pending: the two empty lists are the task records and the list records.
// The value after the default list is the owner, which is set only in the guest slot.
CacheSnapshot accountSnapshot() {
    return CacheSnapshot(
        {TodoList("list-1", "Todo", "owner", 3), TodoList("list-2", "Work", "editor", 5)},
        {kWater, kRent, kReport}, {}, {}, QString("list-1"), std::nullopt, {{"historydays", 30}});
}

QStringList namesOf(const QList<Task>& tasks) {
    QStringList names;
    for (const Task& task : tasks) {
        names.append(task.name());
    }
    return names;
}

// Id and name together, so a test sees a wrong id as well as a wrong name.
QStringList namesOf(const QList<TodoList>& lists) {
    QStringList names;
    for (const TodoList& list : lists) {
        names.append(list.id() + "=" + list.name());
    }
    return names;
}

class TodoSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(_dir.isValid());
        openDevice();
    }

    void openDevice() {
        // Everything that holds the database is let go from the outside in before the same file is
        // opened again. An engine shares the store, so it has to be gone as well for the file to
        // be really closed.
        _store.reset();
        _failing.reset();
        _device.reset();
        _device = SqliteKeyValueStore::open(_dir.filePath("preferences.sqlite"));
        _failing = std::make_shared<FailingKeyValueStore>(_device);
        _store = std::make_shared<PrefsCacheStore>(_failing);
    }

    // Makes an engine without starting it, for tests that look at the time before or during the
    // start. A guest gets a null repository.
    std::unique_ptr<TodoSync> engine(const QString& user) {
        std::shared_ptr<TodoRepository> repository;
        if (user != "guest") {
            repository = std::make_shared<TodoRepository>(std::make_shared<ApiClient>(
                "http://127.0.0.1:9/api", std::make_shared<MemoryTokenStore>()));
        }
        // The clock is read at each call, so a test can move _now after the engine is made. The
        // counter is cut to 8 bits: after 0xff comes 0x00.
        return std::make_unique<TodoSync>(
            repository, _store, 20s, user, [this] { return _now; },
            [this] { return quint8(_nextByte++); });
    }

    // Comes back when the start is over, which for a signed-in user includes a first run that
    // ended offline.
    std::unique_ptr<TodoSync> started(const QString& user) {
        auto sync = engine(user);
        awaitTask(sync->start());
        return sync;
    }

    // Writes past the engine, so it is meant for before the start; a running engine would not
    // learn of it.
    void store(const QString& user, const CacheSnapshot& snapshot) {
        awaitTask(_store->write(user, snapshot));
    }

    // Reads what is on the device, not what the engine shows. After an edit, wait with saved()
    // first, or the write may still be under way.
    std::optional<CacheSnapshot> stored(const QString& user) {
        return awaitTask(_store->read(user));
    }

    // False means that the write failed; the engine still holds the edit in memory.
    static bool saved(TodoSync& sync) { return awaitTask(sync.whenSaved()); }

    // Declared first so that it is destroyed last, after the database inside it has been closed.
    QTemporaryDir _dir;
    std::shared_ptr<KeyValueStore> _device;
    std::shared_ptr<FailingKeyValueStore> _failing;
    std::shared_ptr<PrefsCacheStore> _store;
    QDateTime _now = QDateTime(QDate(2026, 3, 10), QTime(9, 30));
    int _nextByte = 0;
};

TEST_F(TodoSyncTest, StartRestoresTheStoredSnapshotAndRunsOnce) {
    store("user-1", accountSnapshot());
    auto sync = engine("user-1");
    EXPECT_FALSE(sync->loaded());
    awaitTask(sync->start());

    EXPECT_TRUE(sync->loaded());
    EXPECT_FALSE(sync->isGuest());
    EXPECT_EQ(namesOf(sync->lists()), QStringList({"list-1=Todo", "list-2=Work"}));
    EXPECT_EQ(namesOf(sync->tasksFor("list-1")), QStringList({"Water plants", "Pay rent"}));
    EXPECT_EQ(sync->task("list-2", 3000), kReport);
    // A task is looked up by list and id together: 3000 exists, but in list-2.
    EXPECT_EQ(sync->task("list-1", 3000), std::nullopt);
    EXPECT_EQ(sync->preferences().historyDays(), 30);
    EXPECT_EQ(sync->defaultListId(), "list-1");
    EXPECT_EQ(sync->pendingCount(), 0);
    // Nothing listens on the server's port: the run ended offline, the data stays.
    EXPECT_TRUE(sync->lastSync());
    EXPECT_TRUE(sync->offline());
    EXPECT_FALSE(sync->syncing());
}

TEST_F(TodoSyncTest, ARunAskedForWhileStartingWaitsForTheStart) {
    store("user-1", accountSnapshot());
    auto sync = engine("user-1");
    // The start is left unfinished on purpose, so that the run below is asked for in the middle of
    // it.
    QCoro::Task<void> starting = sync->start();
    awaitTask(sync->sync());
    // The start's own run, over the stored data, has ended: callers act on a synced state.
    EXPECT_TRUE(sync->lastSync());
    EXPECT_TRUE(sync->offline());
    EXPECT_EQ(namesOf(sync->lists()), QStringList({"list-1=Todo", "list-2=Work"}));
    // The start is awaited to its end before the engine it works on is destroyed.
    awaitTask(std::move(starting));
}

// The guest slot holds the user's own newer data; the screens show data before the start ends.
TEST_F(TodoSyncTest, AnEditMadeAsSoonAsTheDataShowsSurvivesTheStart) {
    store("user-1", accountSnapshot());
    const CacheSnapshot own = accountSnapshot();
    // The same content as the user's own slot, but with user-1 as owner, which is what lets this
    // user's start take the guest slot over.
    store("guest", CacheSnapshot(own.lists(), own.tasks(), {}, {}, own.defaultListId(),
                                 QString("user-1"), own.preferences()));
    auto sync = engine("user-1");
    bool edited = false;
    QObject::connect(sync.get(), &TodoSync::changed, [&] {
        if (sync->loaded() && !edited) {
            // Set before the save, because the save can emit changed itself and would otherwise be
            // made again from inside this handler.
            edited = true;
            sync->save({kWater.withName("Edited at once")});
        }
    });
    // Stops the start at its read of the guest slot. The wait below proves that the start got
    // there; only then is the read let go.
    _failing->holdRead(kGuestKey);
    QCoro::Task<void> starting = sync->start();
    ASSERT_TRUE(waitUntil([this] { return _failing->holding(); }));
    _failing->release();
    awaitTask(std::move(starting));

    // Without this check the test could pass through a start that never showed loaded data while
    // it ran.
    ASSERT_TRUE(edited);
    EXPECT_EQ(sync->task("list-1", 1000)->name(), "Edited at once");
    ASSERT_TRUE(saved(*sync));
    ASSERT_EQ(stored("user-1")->records().size(), 1);
    EXPECT_EQ(stored("user-1")->records()[0].current().name(), "Edited at once");
}

TEST_F(TodoSyncTest, SavingTheServersContentRecordsNothing) {
    store("user-1", accountSnapshot());
    auto sync = started("user-1");
    QSignalSpy changed(sync.get(), &TodoSync::changed);
    // Only the fourth value differs, 99 against 11. It does not count as content, so there is
    // nothing to send.
    const Task sameContent(1000, "list-1", "Water plants", 99, std::nullopt, 1.5);
    sync->save({sameContent});
    EXPECT_EQ(sync->pendingCount(), 0);
    EXPECT_EQ(changed.count(), 0);  // a run would have said it is syncing
}

// The guest engine records edits exactly like a signed-in one but never sends them, so nothing
// is in flight here.
TEST_F(TodoSyncTest, EditingBackToTheServersContentDropsTheRecord) {
    store("guest", accountSnapshot());
    auto sync = started("guest");
    sync->save({kWater.withName("Water the plants")});
    EXPECT_EQ(sync->pendingCount(), 1);
    EXPECT_EQ(sync->task("list-1", 1000)->name(), "Water the plants");
    // A guest's sync() sends nothing; once it has ended, the edit is expected on the device.
    awaitTask(sync->sync());
    ASSERT_EQ(stored("guest")->records().size(), 1);
    // The record keeps the server's content as its base. That is what later edits are compared
    // with to see whether anything is left to send.
    EXPECT_EQ(stored("guest")->records()[0].base(), kWater);

    // This brings the old name back and sets empty notes on a task that had none. Empty notes
    // equal no notes, so the task matches its base and the record goes, from 1 pending to 0.
    sync->save({kWater.withNotes("")});
    EXPECT_EQ(sync->pendingCount(), 0);
    EXPECT_EQ(sync->task("list-1", 1000), kWater);
    awaitTask(sync->sync());
    EXPECT_TRUE(stored("guest")->records().isEmpty());
}

TEST_F(TodoSyncTest, AChangeInFlightIsKeptEvenWhenEditedBack) {
    const Task changed = kWater.withName("Water the plants");
    // The record holds the base, the current content and the content already sent. With the last
    // one set, the change counts as in flight.
    store("user-1", CacheSnapshot(accountSnapshot().lists(), {kWater, kRent},
                                  {TaskRecord(kWater, changed, changed)}, {}));
    auto sync = started("user-1");
    // The task equals its base again, but the server may already have the sent name. Dropping the
    // record would leave that name there, so it stays pending.
    sync->save({kWater});
    EXPECT_EQ(sync->pendingCount(), 1);
    EXPECT_EQ(sync->task("list-1", 1000), kWater);
}

TEST_F(TodoSyncTest, NewTasksAreRecordedUntilDeletedAgain) {
    store("guest", accountSnapshot());
    auto sync = started("guest");
    const Task fresh = sync->newTask("list-2", 2.5).withName("Draft");
    EXPECT_EQ(fresh.listId(), "list-2");
    EXPECT_EQ(fresh.storedPriority(), 2.5);
    EXPECT_EQ(sync->pendingCount(), 0);

    // Neither the server nor this device knows the task, so deleting it leaves nothing to record.
    sync->save({fresh.withDeleted()});
    EXPECT_EQ(sync->pendingCount(), 0);

    sync->save({fresh});
    // The order does not follow priority: Report has 1.5 and Draft 2.5, while in list-1 a 1.5
    // comes before a 0.5. Tasks made here follow the known ones.
    EXPECT_EQ(namesOf(sync->tasksFor("list-2")), QStringList({"Report", "Draft"}));
    EXPECT_EQ(sync->pendingCount(), 1);
    // The server has not heard of this task, so its record simply goes, from 1 to 0. Deleting
    // kReport below has to be told to the server, so there the count rises to 1 while the task is
    // hidden.
    sync->deleteTask(fresh);
    EXPECT_EQ(sync->pendingCount(), 0);
    EXPECT_EQ(namesOf(sync->tasksFor("list-2")), QStringList({"Report"}));

    sync->deleteTask(kReport);
    EXPECT_EQ(sync->pendingCount(), 1);
    EXPECT_EQ(sync->task("list-2", 3000), std::nullopt);
    EXPECT_TRUE(sync->tasksFor("list-2").isEmpty());
}

TEST_F(TodoSyncTest, NewIdsStepOverTakenKeys) {
    store("user-1", accountSnapshot());
    auto sync = started("user-1");
    _now = QDateTime::fromMSecsSinceEpoch(2000);
    // 2000 belongs to kRent, so the id moves on to 2001. The next call gets 2002 although the
    // first task was not saved and the list is another one: an id that was handed out is not used
    // again.
    EXPECT_EQ(sync->newTask("list-1").created(), 2001);
    EXPECT_EQ(sync->newTask("list-2").created(), 2002);
    _now = QDateTime::fromMSecsSinceEpoch(2999);
    sync->save({Task(3000, "list-1", "Taken")});
    // 2999 is free and is used as it is. The clock then stands still, 3000 is taken, and the next
    // id is 3001.
    EXPECT_EQ(sync->newTask("list-1").created(), 2999);
    EXPECT_EQ(sync->newTask("list-1").created(), 3001);
}

TEST_F(TodoSyncTest, CheckingOffSavesTheTaskWithItsFollowUps) {
    // Repeats after 7 days and has a series with one more task, so one check-off gives three
    // tasks: the completed one, Repot and the next Water plants.
    const Task weekly(1000, "list-1", "Water plants", 11, std::nullopt, std::nullopt,
                      {{"repeat", {{"days", 7}, {"series", {"Repot"}}}}});
    store("user-1", CacheSnapshot(accountSnapshot().lists(), {weekly}, {}, {}));
    auto sync = started("user-1");
    sync->checkOffTask(weekly);

    const QList<Task> shown = sync->tasksFor("list-1");
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0].completed(), _now.toMSecsSinceEpoch());
    EXPECT_EQ(shown[1].name(), "Repot");
    EXPECT_EQ(shown[2].name(), "Water plants");
    // Due dates lie at noon of the day: checked off on 10 March at 9:30, the next one is due on 17
    // March at 12:00.
    EXPECT_EQ(shown[2].due(), toMillis(noonOf(addDays(_now, 7))));
    // The completed task points to its next repetition, not to the series task, while both new
    // tasks point back to it.
    EXPECT_EQ(shown[0].next(), shown[2].created());
    EXPECT_EQ(shown[1].prev(), weekly.created());
    EXPECT_EQ(shown[2].prev(), weekly.created());
    EXPECT_EQ(sync->pendingCount(), 3);

    sync->uncheckTask(*sync->task("list-1", 1000));
    EXPECT_FALSE(sync->task("list-1", 1000)->isCompleted());
    // Unchecking clears the completion but keeps the link to the repetition that was already made.
    EXPECT_EQ(sync->task("list-1", 1000)->next(), shown[2].created());
}

TEST_F(TodoSyncTest, UndatedRepeatingTaskIsShownWithItsNextDueDate) {
    const Task repeating(4000, "list-1", "Stretch", std::nullopt, std::nullopt, std::nullopt,
                         {{"repeat", {{"days", 3}, {"after", "due"}}}});
    for (const char* zone : kTestTimeZones) {
        // Three days from these dates cross the clock changes of 8 March in North America, 29
        // March in Europe and 4 October in southern Australia.
        for (const QDate day : {QDate(2026, 3, 6), QDate(2026, 3, 27), QDate(2026, 10, 3)}) {
            SCOPED_TRACE(QString("%1 %2").arg(zone, day.toString(Qt::ISODate)).toStdString());
            TimeZoneScope scope(zone);
            // The clock is set inside the zone scope, so 23:30 is local time there. That late,
            // adding 72 hours instead of three days would go wrong: where clocks go forward on 8
            // March, 6 March 23:30 would become 10 March 0:30, a day too far.
            _now = QDateTime(day, QTime(23, 30));
            store("user-1", CacheSnapshot(accountSnapshot().lists(), {repeating}, {}, {}));
            auto sync = started("user-1");
            const QList<Task> shown = sync->tasksFor("list-1");
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown[0].due(), toMillis(QDateTime(day.addDays(3), QTime(12, 0))));
            // The due date is worked out for the list view only. The task itself stays undated and
            // nothing is recorded, so looking at a list causes no edit.
            EXPECT_EQ(sync->task("list-1", 4000)->due(), std::nullopt);
            EXPECT_EQ(sync->pendingCount(), 0);
        }
    }
}

TEST_F(TodoSyncTest, ListsShowPendingRenamesThenListsMadeHere) {
    store("user-1", accountSnapshot());
    auto sync = started("user-1");
    // Eight bytes from 0xfa run past 0xff to 0x00 and 0x01, so the id shows both the wrap and the
    // leading zeros of small bytes.
    _nextByte = 0xfa;
    const std::optional<QString> made = sync->createList("  Groceries ");
    ASSERT_EQ(made, "local:fafbfcfdfeff0001");
    sync->renameList("list-2", " Office ");
    // This and the next two calls record nothing: the name is the server's own, blank after
    // trimming, or for an unknown list.
    sync->renameList("list-1", "Todo");
    sync->renameList("list-1", "   ");
    sync->renameList("list-9", "Nowhere");
    // Renaming a list made here changes its one record instead of adding another, so only this
    // list and list-2 are pending.
    sync->renameList(*made, "Food");
    EXPECT_EQ(sync->createList(" "), std::nullopt);

    EXPECT_EQ(namesOf(sync->lists()),
              QStringList({"list-1=Todo", "list-2=Office", "local:fafbfcfdfeff0001=Food"}));
    const TodoList local = *sync->list(*made);
    EXPECT_EQ(local.role(), "owner");
    EXPECT_EQ(local.version(), 0);
    EXPECT_EQ(sync->list("list-2")->version(), 5);
    EXPECT_EQ(sync->list("list-9"), std::nullopt);
    EXPECT_EQ(sync->pendingCount(), 2);

    ASSERT_TRUE(saved(*sync));
    const QList<ListRecord> records = stored("user-1")->listRecords();
    ASSERT_EQ(records.size(), 2);
    // Records keep the order of the edits, although the screen shows the server's lists first. A
    // list made here carries its random key and version 0; a rename has no key and keeps the
    // version it was based on, 5.
    EXPECT_EQ(records[0], ListRecord(*made, "Food", "fafbfcfdfeff0001", 0));
    EXPECT_EQ(records[1], ListRecord("list-2", "Office", std::nullopt, 5));
}

TEST_F(TodoSyncTest, PreferencePatchesAddUpAndCountOnce) {
    store("user-1", accountSnapshot());
    auto sync = started("user-1");
    // Patches are merged into a single one, so three calls, one of them empty, count as one
    // pending change.
    sync->changePreferences({{"dateformat", "yy-mm-dd D"}, {"notify", {{"time", 730}}}});
    sync->changePreferences({{"historydays", 90}});
    sync->changePreferences(Json::object());
    EXPECT_EQ(sync->pendingCount(), 1);
    EXPECT_EQ(sync->preferences().historyDays(), 90);
    EXPECT_EQ(sync->preferences().reminderTime(), 730);
    EXPECT_EQ(sync->preferences().dateStyle(), DateStyle::iso);
    // A null removes the setting for the reader but stays in the patch, since the server still has
    // to be told of the removal.
    sync->changePreferences({{"dateformat", nullptr}});
    EXPECT_EQ(sync->preferences().dateStyle(), std::nullopt);
    // A patch has to be an object. The stored patch below shows that the refused array left no
    // trace.
    EXPECT_THROW(sync->changePreferences(Json::array({1})), TypeError);
    ASSERT_TRUE(saved(*sync));
    EXPECT_EQ(stored("user-1")->preferencePatch().dump(),
              R"({"dateformat":null,"notify":{"time":730},"historydays":90})");
    // The server's preferences stay as they were, with 30 days; the patch of 90 is only laid over
    // them when they are read.
    EXPECT_EQ(stored("user-1")->preferences().dump(), R"({"historydays":30})");
}

TEST_F(TodoSyncTest, EditsBeforeTheListsAreLoadedAreIgnored) {
    auto sync = engine("user-1");
    QSignalSpy changed(sync.get(), &TodoSync::changed);
    sync->save({kWater.withName("Changed")});
    sync->changePreferences({{"historydays", 90}});
    EXPECT_EQ(sync->createList("New"), std::nullopt);
    EXPECT_EQ(sync->pendingCount(), 0);
    EXPECT_TRUE(sync->lists().isEmpty());
    EXPECT_TRUE(sync->tasksFor("list-1").isEmpty());
    EXPECT_EQ(changed.count(), 0);
    // With no stored data and no server the start has nothing to show, so the engine stays
    // unloaded. It must not write an empty snapshot under the user's key either.
    awaitTask(sync->start());
    EXPECT_FALSE(sync->loaded());
    EXPECT_FALSE(_device->contains(kUserKey));
}

// The guest engine writes once per edit; a signed-in one also writes when its run marks the
// change as sent, which would race with the failing write.
TEST_F(TodoSyncTest, AFailedWriteShowsTheNoticeAndTheNextChangeWritesAgain) {
    store("guest", accountSnapshot());
    auto sync = started("guest");
    // The start's own write must not be the one that fails.
    awaitTask(sync->whenSaved());
    QSignalSpy changed(sync.get(), &TodoSync::changed);
    // Lets just the next write fail, which is the one for the edit below.
    _failing->failWrite(1);
    sync->save({kWater.withName("First")});
    EXPECT_FALSE(saved(*sync));
    EXPECT_EQ(sync->notice(), TodoSync::saveFailedNotice);
    EXPECT_GT(changed.count(), 0);
    EXPECT_EQ(sync->task("list-1", 1000)->name(), "First");
    // The edit is on the screen but not on the device, which still has the last snapshot that was
    // written.
    EXPECT_TRUE(stored("guest")->records().isEmpty());

    sync->save({kRent.withName("Second")});
    EXPECT_TRUE(saved(*sync));
    // Each write carries the whole state, so the second one also brings the edit that was lost in
    // the first: 2 records.
    EXPECT_EQ(stored("guest")->records().size(), 2);
    sync->dismissNotice();
    EXPECT_EQ(sync->notice(), std::nullopt);
}

TEST_F(TodoSyncTest, StateSurvivesClosingAndReopeningTheDevice) {
    store("user-1", accountSnapshot());
    {
        auto sync = started("user-1");
        sync->save({kWater.withCompleted(5), sync->newTask("list-1").withName("Fresh")});
        sync->createList("Later");
        sync->changePreferences({{"historydays", 60}});
        ASSERT_TRUE(saved(*sync));
    }
    openDevice();
    auto sync = started("user-1");
    EXPECT_EQ(namesOf(sync->tasksFor("list-1")),
              QStringList({"Water plants", "Pay rent", "Fresh"}));
    EXPECT_EQ(sync->task("list-1", 1000)->completed(), 5);
    // Two tasks, one list and the preference patch, which counts as one.
    EXPECT_EQ(sync->pendingCount(), 4);
    EXPECT_EQ(sync->lists().size(), 3);
    EXPECT_EQ(sync->preferences().historyDays(), 60);
}

TEST_F(TodoSyncTest, GuestStartsWithOneListAndNeverAsksForRuns) {
    auto sync = engine("guest");
    awaitTask(sync->start());
    EXPECT_TRUE(sync->isGuest());
    EXPECT_EQ(namesOf(sync->lists()), QStringList({"local=Todo"}));
    EXPECT_EQ(sync->defaultListId(), "local");
    // A guest works with the one list it has; new lists need an account.
    EXPECT_EQ(sync->createList("More"), std::nullopt);

    sync->save({sync->newTask("local").withName("Guest task")});
    awaitTask(sync->sync());
    EXPECT_FALSE(sync->lastSync());
    const std::optional<CacheSnapshot> snapshot = stored("guest");
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->lists().size(), 1);
    ASSERT_EQ(snapshot->records().size(), 1);
    // The mark tells tasks made in guest use from the account's own edits. There is no owner here
    // because no user's data was in the slot.
    EXPECT_TRUE(snapshot->records()[0].fromGuest());
    EXPECT_EQ(snapshot->owner(), std::nullopt);
}

TEST_F(TodoSyncTest, ADamagedSnapshotIsSetAsideAndTheEngineStartsFresh) {
    _device->setString(kGuestKey, "{ not json");
    auto sync = started("guest");
    EXPECT_EQ(namesOf(sync->lists()), QStringList({"local=Todo"}));
    ASSERT_TRUE(saved(*sync));
    // The unreadable text is kept under a second key, so starting fresh does not destroy it.
    EXPECT_EQ(_device->getString(kGuestKey + ".damaged"), "{ not json");
    EXPECT_EQ(stored("guest")->lists().size(), 1);

    // This is valid JSON but not a whole snapshot, and it counts as damaged too. A guest can go on
    // with a list of its own, while a user without data has to wait for the server and stays
    // unloaded.
    _device->setString(kUserKey, R"({"lists":[]})");
    auto user = started("user-1");
    EXPECT_FALSE(user->loaded());
    EXPECT_EQ(_device->getString(kUserKey + ".damaged"), R"({"lists":[]})");
}

TEST_F(TodoSyncTest, TheGuestSlotCarriesAUsersDataThroughGuestUse) {
    store("user-1", accountSnapshot());
    auto user = started("user-1");
    user->save({kWater.withName("Changed before signing out")});
    // Closing a user's engine copies its state to the guest slot and marks it with the owner. The
    // wait below covers that write.
    user->dispose();
    ASSERT_TRUE(saved(*user));
    user.reset();
    ASSERT_EQ(stored("guest")->owner(), "user-1");

    auto guest = started("guest");
    EXPECT_EQ(namesOf(guest->lists()), QStringList({"list-1=Todo", "list-2=Work"}));
    EXPECT_EQ(guest->task("list-1", 1000)->name(), "Changed before signing out");
    guest->save({guest->newTask("list-1").withName("Made as guest")});
    ASSERT_TRUE(saved(*guest));
    guest->dispose();
    guest.reset();
    const std::optional<CacheSnapshot> slot = stored("guest");
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->owner(), "user-1");
    EXPECT_TRUE(slot->records().last().fromGuest());

    // Another user finds the slot but does not take this user's data, and leaves it in place.
    auto other = started("user-2");
    EXPECT_FALSE(other->loaded());
    EXPECT_EQ(other->task("list-1", 1000), std::nullopt);
    // Closing a loaded engine fills the guest slot. This one has nothing loaded, so its closing
    // must not write over the first user's data.
    other->dispose();
    ASSERT_TRUE(saved(*other));
    other.reset();
    EXPECT_EQ(stored("guest")->owner(), "user-1");

    // The same user gets everything back, and the slot is emptied once it is safely stored.
    auto again = started("user-1");
    EXPECT_EQ(again->task("list-1", 1000)->name(), "Changed before signing out");
    EXPECT_EQ(namesOf(again->tasksFor("list-1")),
              QStringList({"Water plants", "Pay rent", "Made as guest"})
                  .replaceInStrings("Water plants", "Changed before signing out"));
    // The slot is cleared only after the user's own slot has been written, which may be later than
    // the end of the start, so the test polls for it.
    EXPECT_TRUE(waitUntil([this] { return !_device->contains(kGuestKey); }));
    // The renamed task and the one made as guest: both are still unsent and now wait in the user's
    // own slot.
    EXPECT_EQ(stored("user-1")->records().size(), 2);
}

TEST_F(TodoSyncTest, ClosingStopsNotificationsAndRuns) {
    store("user-1", accountSnapshot());
    auto sync = started("user-1");
    QSignalSpy changed(sync.get(), &TodoSync::changed);
    sync->dispose();
    // The clock moves on a minute so that a run after closing would show. lastSync must still give
    // the time of the start, 9:30 and not 9:31.
    _now = _now.addSecs(60);
    sync->save({kWater.withName("After closing")});
    sync->dismissNotice();
    awaitTask(sync->sync());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(sync->lastSync(), _now.addSecs(-60));
    // There is no failed write to report, and the late edit is neither stored nor announced.
    ASSERT_TRUE(saved(*sync));
    EXPECT_TRUE(stored("user-1")->records().isEmpty());
}

}  // namespace
}  // namespace velmora
