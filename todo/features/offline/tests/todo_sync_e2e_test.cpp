// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "core/api/api_exception.h"
#include "todo/features/offline/tests/sync_devices.h"
#include "todo/features/offline/tests/task_printing.h"

namespace velmora {
namespace {

using testing::Device;
using testing::namesIn;
using testing::syncAll;

// Nothing listens there: an engine pointed at it works offline.
const QString kNowhere = QStringLiteral("http://127.0.0.1:9/api");

// Ana's laptop and phone, and other devices and accounts where a test needs them, against the
// real server.
class SyncEndToEndTest : public ::testing::Test {
protected:
    SyncEndToEndTest() { account("ana@example.com"); }

    // Must run before online() or offline() is used with the same email, because both take the
    // token from _tokens.
    QString account(const QString& email) {
        const QString token = _server.registerUser(email);
        _tokens.insert(email, token);
        return token;
    }

    // Opening a device again under the same email continues from what that device stored. The
    // tests use this to go from online to offline and back without losing pending edits.
    TodoSync& online(Device& device, const QString& email) {
        return device.open(email, _server.baseUrl(), _tokens.value(email));
    }

    // Uses the account's real token, so only the address keeps the engine from the server.
    TodoSync& offline(Device& device, const QString& email) {
        return device.open(email, kNowhere, _tokens.value(email));
    }

    /// How many requests of this method and path the server has answered so far.
    int requests(const QString& method, const QString& path) const {
        // MultilineOption lets ^ match at the start of every log line, so the count covers the
        // whole log. The space after the path keeps "/lists" from also counting "/lists/" followed
        // by an id.
        const QRegularExpression line(QStringLiteral("^%1 %2 ").arg(method, path),
                                      QRegularExpression::MultilineOption);
        return int(_server.log().count(line));
    }

    // Returns without waiting for the task to reach the server; a test that needs it there must
    // sync afterwards. The returned copy carries the creation number that identifies the task.
    static Task addTask(TodoSync& engine, const QString& listId, const QString& name) {
        const Task task = engine.newTask(listId).withName(name);
        engine.save({task});
        return task;
    }

    ReferenceServer _server;
    QHash<QString, QString> _tokens;
    Device _laptop;
    Device _phone;
};

// The first online session gives the laptop the inbox and a task to edit, so that the offline
// session holds both kinds of change: an edit of a known task and a new one.
TEST_F(SyncEndToEndTest, OfflineEditsReachTheOtherDeviceAfterReconnecting) {
    TodoSync& first = online(_laptop, "ana@example.com");
    ASSERT_TRUE(first.defaultListId());
    const QString inbox = *first.defaultListId();
    addTask(first, inbox, "Water plants");
    syncAll({&first});

    TodoSync& away = offline(_laptop, "ana@example.com");
    EXPECT_TRUE(away.offline());
    const Task water = away.tasksFor(inbox).first();
    away.save({water.withNotes("Twice a week")});
    addTask(away, inbox, "Buy soil");
    awaitTask(away.sync());
    // The failed run must keep both changes: the new notes and "Buy soil".
    EXPECT_EQ(away.pendingCount(), 2);

    TodoSync& back = online(_laptop, "ana@example.com");
    TodoSync& other = online(_phone, "ana@example.com");
    syncAll({&back, &other});
    EXPECT_FALSE(back.offline());
    // The edited task keeps its place, and the new one follows it.
    EXPECT_EQ(namesIn(other, inbox), QStringList({"Water plants", "Buy soil"}));
    EXPECT_EQ(other.tasksFor(inbox).first().notes(), "Twice a week");
    EXPECT_EQ(back.notice(), std::nullopt);
}

TEST_F(SyncEndToEndTest, BothDevicesEditingOneTaskMergeFieldByField) {
    TodoSync& a = online(_laptop, "ana@example.com");
    TodoSync& b = online(_phone, "ana@example.com");
    const QString inbox = *a.defaultListId();
    addTask(a, inbox, "Plan trip");
    syncAll({&a, &b});
    // Both copies are taken before either edit, so each device changes the same starting version.
    const Task onA = a.tasksFor(inbox).first();
    const Task onB = b.tasksFor(inbox).first();

    a.save({onA.withName("Plan the trip").withNotes("Book the train")});
    // The laptop's edit has to be on the server before the phone saves, since this order decides
    // whose name wins.
    awaitTask(a.sync());
    b.save({onB.withName("Plan holiday").withStoredPriority(3)});
    syncAll({&a, &b});

    // Only the name was changed on both sides. The notes come from the laptop alone and the
    // priority from the phone alone, so both survive next to the laptop's name.
    for (TodoSync* engine : {&a, &b}) {
        const Task merged = engine->tasksFor(inbox).first();
        EXPECT_EQ(merged.name(), "Plan the trip");  // the server's name wins
        EXPECT_EQ(merged.notes(), "Book the train");
        EXPECT_EQ(merged.storedPriority(), 3);
    }
    EXPECT_EQ(b.notice(),
              "\"Plan the trip\" was also changed on another device, so some of "
              "your changes to it were not saved.");
    // The laptop lost nothing, so only the phone gets a notice.
    EXPECT_EQ(a.notice(), std::nullopt);
}

TEST_F(SyncEndToEndTest, CheckingOffOneRepeatingTaskOnBothDevicesKeepsOneSeries) {
    TodoSync& a = online(_laptop, "ana@example.com");
    TodoSync& b = online(_phone, "ana@example.com");
    const QString inbox = *a.defaultListId();
    const Task weekly = a.newTask(inbox).withName("Water plants");
    // The task is built again through the constructor to give it the repeat rule, keeping the
    // creation number that newTask() chose.
    a.save({Task(weekly.created(), inbox, weekly.name(), std::nullopt, std::nullopt, std::nullopt,
                 {{"repeat", {{"days", 7}, {"series", {"Repot"}}}}})});
    syncAll({&a, &b});

    a.checkOffTask(a.tasksFor(inbox).first());
    awaitTask(a.sync());
    // The phone has not synced since the laptop checked the task off, so it checks off its own
    // open copy and produces the same follow-ups a second time.
    b.checkOffTask(b.tasksFor(inbox).first());
    syncAll({&a, &b});

    const QList<Task> onA = a.tasksFor(inbox);
    // One check-off adds two tasks, "Repot" from the series and the next "Water plants". Keeping
    // both devices' follow-ups would give five tasks instead of three.
    EXPECT_EQ(namesIn(a, inbox), QStringList({"Water plants", "Repot", "Water plants"}));
    EXPECT_EQ(onA, b.tasksFor(inbox));
    EXPECT_TRUE(onA[0].isCompleted());
    // The finished task links to its next repetition, the third in the list, and not to "Repot"
    // between them.
    EXPECT_EQ(onA[0].next(), onA[2].created());
    EXPECT_EQ(b.notice(), std::nullopt);
}

TEST_F(SyncEndToEndTest, ANewTaskWhoseIdWasTakenElsewhereIsRenumberedWithItsLinks) {
    TodoSync& a = online(_laptop, "ana@example.com");
    TodoSync& b = online(_phone, "ana@example.com");
    const QString inbox = *a.defaultListId();
    // With both clocks stopped at the same moment, the two devices give their first new task the
    // same creation number. The ASSERT_EQ below makes sure that the clash really happens.
    _laptop.now = _phone.now = QDateTime::currentDateTime();

    addTask(a, inbox, "From the _laptop");
    syncAll({&a});
    const Task first = b.newTask(inbox).withName("Pack");
    const Task second = b.newTask(inbox).withName("Unpack").withPrev(first.created());
    ASSERT_EQ(first.created(), a.tasksFor(inbox).first().created());
    // The phone has not seen the laptop's task, so it saves "Pack" under the taken number, linked
    // both ways with "Unpack".
    b.save({first.withNext(second.created()), second});
    syncAll({&a, &b});

    // The renumbered task is sent after its follower, so it comes last.
    EXPECT_EQ(namesIn(a, inbox), QStringList({"From the _laptop", "Unpack", "Pack"}));
    const QList<Task> onB = b.tasksFor(inbox);
    EXPECT_EQ(onB, a.tasksFor(inbox));
    EXPECT_NE(onB[2].created(), first.created());
    // Renumbering "Pack" must also change the link that "Unpack" holds to it; otherwise prev would
    // point at the laptop's unrelated task.
    EXPECT_EQ(onB[2].next(), onB[1].created());
    EXPECT_EQ(onB[1].prev(), onB[2].created());
    EXPECT_EQ(b.notice(), std::nullopt);
}

TEST_F(SyncEndToEndTest, AListCreatedAndRenamedOfflineArrivesUnderItsLastName) {
    // The laptop needs one online session first, so that it knows the account's lists before it
    // goes offline.
    online(_laptop, "ana@example.com");
    TodoSync& away = offline(_laptop, "ana@example.com");
    const std::optional<QString> localId = away.createList("Groceries");
    ASSERT_TRUE(localId);
    addTask(away, *localId, "Milk");
    // The server has not heard of the list yet, so the rename has to go into the pending creation.
    away.renameList(*localId, "Shopping");
    EXPECT_EQ(away.list(*localId)->name(), "Shopping");

    TodoSync& back = online(_laptop, "ana@example.com");
    TodoSync& other = online(_phone, "ana@example.com");
    syncAll({&back, &other});
    const QList<TodoList> lists = other.lists();
    // The inbox and the new list, with no second list left over under the name "Groceries".
    ASSERT_EQ(lists.size(), 2);
    EXPECT_EQ(lists[1].name(), "Shopping");
    EXPECT_EQ(namesIn(other, lists[1].id()), QStringList({"Milk"}));
    EXPECT_EQ(back.lists(), lists);
    // One creation request is enough, as the list is sent with its last name.
    EXPECT_EQ(requests("POST", "/api/v1/todo/lists"), 1);
}

TEST_F(SyncEndToEndTest, AListRenamedWhileBeingCreatedIsRenamedInTheSameRun) {
    TodoSync& a = online(_laptop, "ana@example.com");
    const QString localId = *a.createList("Groceries");  // the run sends it at once
    // Nothing is awaited between the two calls, so the creation is still under way with the old
    // name, and the new name needs a request of its own.
    a.renameList(localId, "Shopping");
    awaitTask(a.sync());
    EXPECT_EQ(a.pendingCount(), 0);
    EXPECT_EQ(a.list(localId)->name(), "Shopping");
    // The local id still works for lookups, but it now stands for the id the server gave. The
    // PATCH below is counted under that server id.
    EXPECT_NE(a.currentListId(localId), localId);
    EXPECT_EQ(requests("PATCH", "/api/v1/todo/lists/" + a.currentListId(localId)), 1);
}

TEST_F(SyncEndToEndTest, AListDeletedElsewhereDropsPendingChangesWithANotice) {
    TodoSync& a = online(_laptop, "ana@example.com");
    const QString work = *a.createList("Work");
    addTask(a, work, "Report");
    syncAll({&a});
    const QString workId = a.currentListId(work);

    // The phone first fetches the list online, then goes offline so that its edit is still unsent
    // when the laptop deletes the list.
    online(_phone, "ana@example.com");
    TodoSync& away = offline(_phone, "ana@example.com");
    away.save({away.tasksFor(workId).first().withName("Final report")});
    awaitTask(a.deleteList(workId));
    EXPECT_EQ(a.lists().size(), 1);

    TodoSync& b = online(_phone, "ana@example.com");
    syncAll({&a, &b});
    EXPECT_EQ(b.lists(), a.lists());
    // An edit to a list that is gone can never be sent, so it must be dropped instead of staying
    // pending forever.
    EXPECT_EQ(b.pendingCount(), 0);
    EXPECT_EQ(b.notice(),
              "You no longer have the list \"Work\", so your unsent changes to it "
              "were not saved.");
}

TEST_F(SyncEndToEndTest, AGuestsLinkedTasksMoveIntoTheAccountWithTheirLinks) {
    _laptop.now = _phone.now = QDateTime::currentDateTime();
    TodoSync& guest = _laptop.open("guest");
    const Task pack = guest.newTask("local").withName("Pack");
    const Task travel = guest.newTask("local").withName("Travel").withPrev(pack.created());
    const Task unpack = guest.newTask("local").withName("Unpack").withPrev(travel.created());
    // A chain of three, so that the middle task has a link on each side.
    guest.save({pack.withNext(travel.created()), travel.withNext(unpack.created()), unpack});
    // The account already has a task under the first guest task's id.
    TodoSync& other = online(_phone, "ana@example.com");
    const QString inbox = *other.defaultListId();
    // The guest's tasks are in the list "local", so this number clashes only once they move into
    // the inbox.
    other.save({Task(pack.created(), inbox, "Already there")});
    syncAll({&other});

    TodoSync& signedIn = online(_laptop, "ana@example.com");
    syncAll({&signedIn, &other});
    const QList<Task> tasks = other.tasksFor(inbox);
    EXPECT_EQ(namesIn(other, inbox), QStringList({"Already there", "Pack", "Travel", "Unpack"}));
    ASSERT_EQ(tasks.size(), 4);
    // "Pack" is the task that clashed, so it gets a new number, and the link back from "Travel"
    // has to follow it.
    EXPECT_NE(tasks[1].created(), pack.created());
    EXPECT_EQ(tasks[1].next(), tasks[2].created());
    EXPECT_EQ(tasks[2].prev(), tasks[1].created());
    EXPECT_EQ(tasks[2].next(), tasks[3].created());
    EXPECT_EQ(tasks[3].prev(), tasks[2].created());
    // The guest's stored copy is gone after the move, so a later sign-in has nothing to bring in
    // twice.
    EXPECT_EQ(awaitTask(_laptop.store->read("guest")), std::nullopt);
}

TEST_F(SyncEndToEndTest, SigningOutAndInAgainKeepsWhatTheGuestDid) {
    TodoSync& user = online(_laptop, "ana@example.com");
    const QString inbox = *user.defaultListId();
    addTask(user, inbox, "Before");
    // True, because nothing was left unsent; the offline test below gets false.
    EXPECT_TRUE(awaitTask(user.signOut()));

    TodoSync& guest = _laptop.open("guest");
    // Signing out leaves the tasks on the device, and the guest sees them under the account's own
    // inbox id.
    EXPECT_EQ(namesIn(guest, inbox), QStringList({"Before"}));
    addTask(guest, inbox, "While signed out");

    TodoSync& again = online(_laptop, "ana@example.com");
    syncAll({&again});
    // "Before" is in both the guest's copy and the account, and must not show up twice after they
    // are joined.
    EXPECT_EQ(namesIn(again, inbox), QStringList({"Before", "While signed out"}));
    EXPECT_EQ(awaitTask(_laptop.store->read("guest")), std::nullopt);
    EXPECT_EQ(namesIn(online(_phone, "ana@example.com"), inbox),
              QStringList({"Before", "While signed out"}));
}

TEST_F(SyncEndToEndTest, SigningOutOfflineSaysChangesArePending) {
    online(_laptop, "ana@example.com");
    TodoSync& away = offline(_laptop, "ana@example.com");
    addTask(away, *away.defaultListId(), "Unsent");
    // The result tells the caller that "Unsent" has not reached the server.
    EXPECT_FALSE(awaitTask(away.signOut()));
}

TEST_F(SyncEndToEndTest, PreferencePatchesMadeOfflineOnTwoDevicesCombine) {
    online(_laptop, "ana@example.com");
    online(_phone, "ana@example.com");
    TodoSync& awayA = offline(_laptop, "ana@example.com");
    awayA.changePreferences({{"dateformat", "yy-mm-dd D"}});
    // A second patch on the same device must add to the first, not replace it; the date style
    // checked at the end comes from the first.
    awayA.changePreferences({{"notify", {{"time", 730}}}});
    TodoSync& awayB = offline(_phone, "ana@example.com");
    awayB.changePreferences({{"historydays", 30}});
    EXPECT_EQ(awayB.pendingCount(), 1);

    TodoSync& a = online(_laptop, "ana@example.com");
    TodoSync& b = online(_phone, "ana@example.com");
    syncAll({&a, &b});
    // The three patches touch different keys, so each device must end up with all of them. If
    // whole preferences were sent instead of patches, the later device would undo the earlier
    // one's changes.
    for (TodoSync* engine : {&a, &b}) {
        EXPECT_EQ(engine->preferences().historyDays(), 30);
        EXPECT_EQ(engine->preferences().reminderTime(), 730);
        EXPECT_EQ(engine->preferences().dateStyle()->key(), "yy-mm-dd D");
    }
}

TEST_F(SyncEndToEndTest, TwelveHundredNewTasksGoInThreeRequests) {
    // The lambda opens the account online once, so that a default list exists, and then hands back
    // the offline engine. Its return type is spelled out because a deduced one would drop the
    // reference.
    TodoSync& away = [&]() -> TodoSync& {
        online(_laptop, "ana@example.com");
        return offline(_laptop, "ana@example.com");
    }();
    const QString inbox = *away.defaultListId();
    QList<Task> tasks;
    for (int i = 0; i < 1200; ++i) {
        tasks.append(away.newTask(inbox).withName(QStringLiteral("Task %1").arg(i)));
    }
    away.save(tasks);

    // Counted after the offline save and before reopening, so the difference covers just the
    // requests that carry the 1200 tasks: two of 500 and one of 200.
    const int before = requests("POST", "/api/v1/todo/changes");
    TodoSync& back = online(_laptop, "ana@example.com");
    // No sync is asked for here: opening the engine online already sends what was pending.
    EXPECT_EQ(back.pendingCount(), 0);
    EXPECT_EQ(requests("POST", "/api/v1/todo/changes") - before, 3);
    EXPECT_EQ(online(_phone, "ana@example.com").tasksFor(inbox).size(), 1200);
}

TEST_F(SyncEndToEndTest, ASharedListCarriesEditsBetweenTwoPeople) {
    account("ben@example.com");
    Device anasLaptop;
    Device bensPhone;
    TodoSync& ana = online(anasLaptop, "ana@example.com");
    const QString localId = *ana.createList("Household");
    addTask(ana, localId, "Fix the tap");
    syncAll({&ana});
    // Sharing goes straight to the server, which does not know the local id, so the list must be
    // synced first and addressed by its server id.
    const QString household = ana.currentListId(localId);
    // Shares through a repository of its own with Ana's token, so neither engine takes part in it.
    awaitTask(std::make_shared<TodoRepository>(
                  std::make_shared<ApiClient>(
                      _server.baseUrl(),
                      std::make_shared<MemoryTokenStore>(_tokens.value("ana@example.com"))))
                  ->share(household, "ben@example.com"));

    // Ben's engine is opened after the sharing, so the list arrives with its first load.
    TodoSync& ben = online(bensPhone, "ben@example.com");
    ASSERT_TRUE(ben.list(household));
    EXPECT_EQ(ben.list(household)->role(), "editor");
    ben.checkOffTask(ben.tasksFor(household).first());
    addTask(ben, household, "Buy a washer");
    syncAll({&ana, &ben});
    // Compares whole tasks, so Ben's check-off and his new task must both have reached Ana
    // unchanged.
    EXPECT_EQ(ana.tasksFor(household), ben.tasksFor(household));
    EXPECT_TRUE(ana.tasksFor(household).first().isCompleted());
    EXPECT_EQ(namesIn(ana, household), QStringList({"Fix the tap", "Buy a washer"}));
}

TEST_F(SyncEndToEndTest, MovingATaskWaitsForPendingChangesThenMovesIt) {
    TodoSync& a = online(_laptop, "ana@example.com");
    const QString inbox = *a.defaultListId();
    const QString work = *a.createList("Work");
    const Task report = addTask(a, inbox, "Report");

    // Called with the list's local id while the list and the task may both still be unsent.
    awaitTask(a.moveTask(report, work));  // the list and the task reach the server first
    EXPECT_TRUE(namesIn(a, inbox).isEmpty());
    EXPECT_EQ(namesIn(a, work), QStringList({"Report"}));
    const QString workId = a.currentListId(work);

    TodoSync& away = offline(_laptop, "ana@example.com");
    ASSERT_EQ(namesIn(away, workId), QStringList({"Report"}));
    // Takes the task as it now stands in "Work"; the earlier copy still names the inbox as its
    // list.
    const Task moved = away.tasksFor(workId).first();
    // A move needs the server's answer and is not kept for later, so offline it throws. The try
    // block is there to check the error code as well as the type, and FAIL() ends the test if
    // nothing is thrown.
    try {
        awaitTask(away.moveTask(moved, inbox));
        FAIL() << "moving offline succeeded";
    } catch (const ApiException& e) {
        EXPECT_EQ(e.code(), ApiException::networkCode);
    }
    Device guestDevice;
    TodoSync& guest = guestDevice.open("guest");
    // A guest has no account on the server, and deleting the list "local" is refused with the same
    // exception type.
    EXPECT_THROW(awaitTask(guest.deleteList("local")), ApiException);
}

}  // namespace
}  // namespace velmora
