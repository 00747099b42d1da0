// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/async/detach.h"
#include "core/tests/support/event_loop.h"
#include "core/tests/support/fault_proxy.h"
#include "todo/features/offline/tests/sync_convergence.h"
#include "todo/features/offline/tests/sync_devices.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using testing::Device;
using testing::expectConverged;
using testing::namesIn;
using testing::syncAll;

// Short enough that a held answer times out without slowing the tests down much.
constexpr auto kLimit = 700ms;
constexpr auto kHeldFor = 1000ms;

struct FaultCase {
    const char* name;
    Fault fault;
    // The request that breaks: method and the start of its path after "/api".
    QByteArray method;
    QString path;
};

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

// One account on two devices; the first talks through the proxy, the second directly.
class TwoDevicesOneProxy {
protected:
    TwoDevicesOneProxy() : _proxy(_server.port()) {
        _proxy.setDelay(kHeldFor);
        _token = _server.registerUser("ana@example.com");
    }

    TodoSync& throughProxy() { return _laptop.open("ana", _proxy.baseUrl(), _token, kLimit); }
    TodoSync& direct() { return _phone.open("ana", _server.baseUrl(), _token); }

    /// Breaks the first request that matches, once.
    void breakFirst(const FaultCase& c) {
        auto used = std::make_shared<bool>(false);
        _proxy.setChooser([c, used](const ProxiedRequest& request) {
            if (*used || request.method != c.method ||
                !request.path.startsWith(QStringLiteral("/api") + c.path)) {
                return Fault::None;
            }
            *used = true;
            return c.fault;
        });
    }

    /// A task repeating daily, made on the phone and synced to both open devices; gives its id.
    qint64 repeatingOnBoth(const QString& listId, const QString& name) {
        TodoSync& phone = *_phone.engine;
        const qint64 id = phone.newTask(listId).created();
        phone.save({Task(id, listId, name, std::nullopt, std::nullopt, std::nullopt,
                         {{"repeat", {{"days", 1}}}})});
        syncAll({_laptop.engine.get(), &phone});
        return id;
    }

    ReferenceServer _server;
    FaultProxy _proxy;
    QString _token;
    Device _laptop;
    Device _phone;
};

class SyncFaultTest : public TwoDevicesOneProxy, public ::testing::TestWithParam<FaultCase> {};

TEST_P(SyncFaultTest, EveryChangeArrivesOnceTheFaultsStop) {
    TodoSync& laptop = throughProxy();
    TodoSync& phone = direct();
    const QString inbox = *laptop.defaultListId();
    phone.save({phone.newTask(inbox).withName("Shared")});
    syncAll({&laptop, &phone});

    breakFirst(GetParam());
    const std::optional<QString> errands = laptop.createList("Errands");
    laptop.renameList(inbox, "Inbox");
    laptop.save({laptop.tasksFor(inbox).first().withNotes("Edited on the laptop"),
                 laptop.newTask(inbox).withName("New on the laptop"),
                 laptop.newTask(*errands).withName("Post office")});
    laptop.changePreferences({{"historydays", 90}});
    awaitTask(laptop.sync());
    ASSERT_TRUE(std::any_of(_proxy.records().cbegin(), _proxy.records().cend(),
                            [](const ProxyRecord& record) { return record.fault != Fault::None; }))
        << "the fault never struck";
    _proxy.clearFaults();
    syncAll({&laptop, &phone});

    expectConverged({&laptop, &phone});
    EXPECT_EQ(namesIn(phone, inbox), QStringList({"Shared", "New on the laptop"}));
    EXPECT_EQ(phone.tasksFor(inbox).first().notes(), "Edited on the laptop");
    EXPECT_EQ(phone.list(inbox)->name(), "Inbox");
    ASSERT_EQ(phone.lists().size(), 2);
    EXPECT_EQ(namesIn(phone, phone.lists()[1].id()), QStringList({"Post office"}));
    EXPECT_EQ(phone.preferences().historyDays(), 90);
    EXPECT_EQ(laptop.notice(), std::nullopt);
    EXPECT_FALSE(laptop.offline());
}

std::vector<FaultCase> faultCases() {
    const struct {
        const char* name;
        QByteArray method;
        QString path;
    } requests[] = {
        {"Changes", "POST", "/v1/todo/changes"},       {"Pull", "GET", "/v1/todo/sync"},
        {"NewList", "POST", "/v1/todo/lists"},         {"Rename", "PATCH", "/v1/todo/lists/"},
        {"Settings", "PATCH", "/v1/todo/preferences"},
    };
    const struct {
        const char* name;
        Fault fault;
    } faults[] = {
        {"DropBefore", Fault::DropBeforeServer},
        {"DropAfter", Fault::DropAfterServer},
        {"Delay", Fault::Delay},
        {"Status500", Fault::Status500},
        {"Status503", Fault::Status503},
        {"Status403Page", Fault::Status403Page},
        {"CutBody", Fault::CutBody},
    };
    std::vector<FaultCase> cases;
    static std::vector<std::string> names;
    names.reserve(std::size(requests) * std::size(faults));
    for (const auto& request : requests) {
        for (const auto& fault : faults) {
            names.push_back(std::string(fault.name) + "On" + request.name);
            cases.push_back({names.back().c_str(), fault.fault, request.method, request.path});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Faults, SyncFaultTest, ::testing::ValuesIn(faultCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The laptop sends a change and never learns what became of it; before it pulls, the phone
// changes the same task. The phone's step and what both show in the end, as "name|notes" per
// task, nothing when the task is gone.
struct LostAnswerCase {
    const char* name;
    // DropAfterServer: the server took the change; DropBeforeServer: it never saw it.
    Fault fault;
    // The laptop's change: a new task, or notes on a task both devices have.
    bool newTask;
    std::function<void(TodoSync& phone, const Task& task)> elsewhere;
    QStringList shown;
    // The laptop's own change was lost to the phone's.
    bool overwritten = false;
};

void PrintTo(const LostAnswerCase& c, std::ostream* out) {
    *out << c.name;
}

class LostAnswerTest : public TwoDevicesOneProxy,
                       public ::testing::TestWithParam<LostAnswerCase> {};

QStringList shownIn(const TodoSync& engine, const QString& listId) {
    QStringList shown;
    for (const Task& task : engine.tasksFor(listId)) {
        shown.append(task.name() + '|' + task.notes().value_or(QString()));
    }
    return shown;
}

TEST_P(LostAnswerTest, TheOtherDevicesStepStandsWithoutCopiesOrNotices) {
    const LostAnswerCase& c = GetParam();
    TodoSync& laptop = throughProxy();
    TodoSync& phone = direct();
    const QString inbox = *laptop.defaultListId();
    if (!c.newTask) {
        phone.save({phone.newTask(inbox).withName("Water plants")});
        syncAll({&laptop, &phone});
    }

    breakFirst({c.name, c.fault, "POST", "/v1/todo/changes"});
    laptop.save({c.newTask ? laptop.newTask(inbox).withName("Water plants").withNotes("Weekly")
                           : laptop.tasksFor(inbox).first().withNotes("Weekly")});
    awaitTask(laptop.sync());
    ASSERT_EQ(_proxy.records().last().fault, c.fault);
    awaitTask(phone.sync());
    const QList<Task> onPhone = phone.tasksFor(inbox);
    ASSERT_FALSE(onPhone.isEmpty() && c.fault == Fault::DropAfterServer);
    if (!onPhone.isEmpty()) {
        c.elsewhere(phone, onPhone.first());
        awaitTask(phone.sync());
    }
    _proxy.clearFaults();
    syncAll({&laptop, &phone});

    expectConverged({&laptop, &phone});
    EXPECT_EQ(shownIn(laptop, inbox), c.shown);
    EXPECT_EQ(laptop.notice(), std::nullopt);
    EXPECT_EQ(phone.notice(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LostAnswerTest,
    ::testing::Values(
        LostAnswerCase{"NewTaskRenamedElsewhere",
                       Fault::DropAfterServer,
                       true,
                       [](TodoSync& phone, const Task& task) {
                           phone.save({task.withName("Water the plants")});
                       },
                       {"Water the plants|Weekly"}},
        LostAnswerCase{"NewTaskDeletedElsewhere",
                       Fault::DropAfterServer,
                       true,
                       [](TodoSync& phone, const Task& task) { phone.deleteTask(task); },
                       {}},
        LostAnswerCase{
            "EditedNotesChangedAgainElsewhere",
            Fault::DropAfterServer,
            false,
            [](TodoSync& phone, const Task& task) { phone.save({task.withNotes("Twice a week")}); },
            {"Water plants|Twice a week"}},
        LostAnswerCase{"EditedTaskDeletedElsewhere",
                       Fault::DropAfterServer,
                       false,
                       [](TodoSync& phone, const Task& task) { phone.deleteTask(task); },
                       {}},
        LostAnswerCase{"EditNeverSentMergesWithARenameElsewhere",
                       Fault::DropBeforeServer,
                       false,
                       [](TodoSync& phone, const Task& task) {
                           phone.save({task.withName("Water the plants")});
                       },
                       {"Water the plants|Weekly"}},
        LostAnswerCase{"NewTaskNeverSentArrivesOnce",
                       Fault::DropBeforeServer,
                       true,
                       [](TodoSync&, const Task&) {},
                       {"Water plants|Weekly"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct LateLandingCase {
    const char* name;
    // What the laptop does to its new task while the send is held up.
    std::function<void(TodoSync& laptop, const Task& task)> meanwhile;
    // What the phone does to the task once it arrived, before the laptop hears of it.
    std::function<void(TodoSync& phone, const Task& task)> elsewhere;
    QStringList shown;
    // The laptop's own change was lost to the phone's.
    bool overwritten = false;
};

void PrintTo(const LateLandingCase& c, std::ostream* out) {
    *out << c.name;
}

class LateLandingTest : public TwoDevicesOneProxy,
                        public ::testing::TestWithParam<LateLandingCase> {};

// The laptop's send of a new task breaks, but the request reaches the server later, after the
// server answered the laptop's next pull without it: the send that follows meets the task
// already there. It is the laptop's own task, so it is neither copied nor brought back.
TEST_P(LateLandingTest, ASendArrivingAfterThePullIsTakenForTheSameTask) {
    const LateLandingCase& c = GetParam();
    TodoSync& laptop = _laptop.open("ana", _proxy.baseUrl(), _token, 3000ms);
    TodoSync& phone = direct();
    const QString inbox = *laptop.defaultListId();
    auto step = std::make_shared<int>(0);
    _proxy.setChooser([step](const ProxiedRequest& request) {
        if (*step == 0 && request.path.startsWith(QStringLiteral("/api/v1/todo/changes"))) {
            ++*step;
            return Fault::LateToServer;
        }
        if (*step == 1 && request.path.startsWith(QStringLiteral("/api/v1/todo/sync"))) {
            ++*step;
            return Fault::Delay;
        }
        return Fault::None;
    });

    _proxy.setDelay(100ms);
    laptop.save({laptop.newTask(inbox).withName("Water plants")});
    awaitTask(laptop.sync());
    ASSERT_EQ(_proxy.lateAnswered(), 0);
    if (c.meanwhile) {
        c.meanwhile(laptop, laptop.tasksFor(inbox).first());
    }
    _proxy.setDelay(1000ms);
    detach(laptop.sync());
    ASSERT_TRUE(waitUntil([&] { return _proxy.lateAnswered() == 1; }));
    if (c.elsewhere) {
        awaitTask(phone.sync());
        c.elsewhere(phone, phone.tasksFor(inbox).first());
        awaitTask(phone.sync());
    }
    awaitTask(laptop.sync());
    ASSERT_EQ(*step, 2);
    _proxy.clearFaults();
    syncAll({&laptop, &phone});

    expectConverged({&laptop, &phone});
    EXPECT_EQ(shownIn(laptop, inbox), c.shown);
    EXPECT_EQ(laptop.notice().has_value(), c.overwritten);
}

void addWeeklyNotes(TodoSync& laptop, const Task& task) {
    laptop.save({task.withNotes("Weekly")});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LateLandingTest,
    ::testing::Values(
        LateLandingCase{"Unchanged", {}, {}, {"Water plants|"}},
        LateLandingCase{"Edited", addWeeklyNotes, {}, {"Water plants|Weekly"}},
        LateLandingCase{
            "Deleted", [](TodoSync& laptop, const Task& task) { laptop.deleteTask(task); }, {}, {}},
        LateLandingCase{"EditedAndGivenADueDateElsewhere",
                        addWeeklyNotes,
                        [](TodoSync& phone, const Task& task) {
                            phone.save({task.withDue(QDateTime::currentDateTime().addDays(2))});
                        },
                        {"Water plants|Weekly"}},
        LateLandingCase{"EditedAndDeletedElsewhere",
                        addWeeklyNotes,
                        [](TodoSync& phone, const Task& task) { phone.deleteTask(task); },
                        {},
                        true}),
    [](const auto& info) { return std::string(info.param.name); });

class IdClashTest : public TwoDevicesOneProxy, public ::testing::Test {};

// The laptop's new task never reached the server, and the phone made another one under the same
// id meanwhile: they are two tasks, and both stay.
TEST_F(IdClashTest, ATaskMadeElsewhereUnderTheSameIdIsNotTakenForTheUnsentOne) {
    TodoSync& laptop = throughProxy();
    TodoSync& phone = direct();
    const QString inbox = *laptop.defaultListId();
    _laptop.now = _phone.now = QDateTime::currentDateTime().addSecs(60);
    breakFirst({"Clash", Fault::DropBeforeServer, "POST", "/v1/todo/changes"});
    laptop.save({laptop.newTask(inbox).withName("Pack")});
    awaitTask(laptop.sync());
    phone.save({phone.newTask(inbox).withName("Travel")});
    awaitTask(phone.sync());
    ASSERT_EQ(phone.tasksFor(inbox).first().created(), laptop.tasksFor(inbox).first().created());
    _proxy.clearFaults();
    syncAll({&laptop, &phone});

    expectConverged({&laptop, &phone});
    EXPECT_EQ(namesIn(laptop, inbox), QStringList({"Travel", "Pack"}));
}

// The laptop's batch of a new task and of a deleted new task (a send of it went unanswered
// before) never reached the server; the phone made a task and a deleted task under the same two
// ids meanwhile. The phone's tombstone is not the laptop's deletion, so the batch was not taken,
// and the laptop's new task stays instead of giving way to the phone's.
TEST_F(IdClashTest, AnotherDevicesTombstoneUnderTheSameIdIsNotTakenForTheUnsentDeletion) {
    TodoSync& laptop = throughProxy();
    TodoSync& phone = direct();
    const QString inbox = *laptop.defaultListId();
    _laptop.now = _phone.now = QDateTime::currentDateTime().addSecs(60);
    auto sends = std::make_shared<int>(0);
    _proxy.setChooser([sends](const ProxiedRequest& request) {
        const bool send = request.path.startsWith(QStringLiteral("/api/v1/todo/changes"));
        return send && ++*sends <= 2 ? Fault::DropBeforeServer : Fault::None;
    });
    laptop.save({laptop.newTask(inbox).withName("Gone")});
    awaitTask(laptop.sync());
    laptop.save(
        {laptop.tasksFor(inbox).first().withDeleted(), laptop.newTask(inbox).withName("Pack")});
    awaitTask(laptop.sync());
    ASSERT_EQ(*sends, 2);
    phone.save({phone.newTask(inbox).withName("Lost")});
    awaitTask(phone.sync());
    phone.save(
        {phone.tasksFor(inbox).first().withDeleted(), phone.newTask(inbox).withName("Travel")});
    awaitTask(phone.sync());
    ASSERT_EQ(phone.tasksFor(inbox).first().created(), laptop.tasksFor(inbox).first().created());
    syncAll({&laptop, &phone});

    expectConverged({&laptop, &phone});
    EXPECT_EQ(namesIn(laptop, inbox), QStringList({"Travel", "Pack"}));
    EXPECT_EQ(laptop.notice(), std::nullopt);
}

// A checked-off repeating task and its follow-up go in one batch. The laptop's batch (a rename of
// the task, the follow-up deleted) never reached the server; the phone made the very same rename
// and renamed the follow-up, in one request. The task's copy on the server is the phone's: the
// follow-up, written under the same stamp and not deleted, shows the batch was not taken, so the
// deletion meets the phone's edit and is undone with a notice, not silently.
TEST_F(IdClashTest, AnotherDevicesIdenticalEditDoesNotPassForTheUnansweredBatch) {
    TodoSync& laptop = throughProxy();
    TodoSync& phone = direct();
    const QString inbox = *laptop.defaultListId();
    const qint64 made = repeatingOnBoth(inbox, "Water");
    phone.checkOffTask(phone.tasksFor(inbox).first());
    syncAll({&laptop, &phone});
    const Task done = *phone.task(inbox, made);
    ASSERT_TRUE(done.next());
    const Task followUp = *phone.task(inbox, *done.next());

    breakFirst({"Lost batch", Fault::DropBeforeServer, "POST", "/v1/todo/changes"});
    laptop.save({done.withName("Water plants"), followUp.withDeleted()});
    awaitTask(laptop.sync());
    ASSERT_EQ(_proxy.records().last().fault, Fault::DropBeforeServer);
    phone.save({done.withName("Water plants"), followUp.withName("Water again")});
    awaitTask(phone.sync());
    syncAll({&laptop, &phone});

    expectConverged({&laptop, &phone});
    const std::optional<Task> back = laptop.task(inbox, followUp.created());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name(), "Water again");
    ASSERT_TRUE(laptop.notice());
    EXPECT_TRUE(laptop.notice()->contains("Water again")) << laptop.notice()->toStdString();
}

// The phone checked a repeating task off; the laptop, not knowing it, renamed the task and made a
// new task in the millisecond that gave the phone's follow-up its id. The conflict brings the
// checked-off version, linking the new task to the rename, and their one batch never reaches the
// server; the phone then makes the very same rename, after renaming its follow-up or not. The
// rename's base links to the follow-up's id, so the new task took an id the server held when the
// batch left: the batch was not taken, and the new task stays under another id instead of
// vanishing into the follow-up.
class NewTaskIdTest : public TwoDevicesOneProxy, public ::testing::TestWithParam<bool> {};

TEST_P(NewTaskIdTest, ATaskUnderTheNewTasksIdShowsTheBatchWasNotTaken) {
    const bool followUpRenamed = GetParam();
    TodoSync& laptop = throughProxy();
    TodoSync& phone = direct();
    const QString inbox = *laptop.defaultListId();
    const qint64 made = repeatingOnBoth(inbox, "Water");
    const Task water = *laptop.task(inbox, made);
    phone.checkOffTask(phone.tasksFor(inbox).first());
    awaitTask(phone.sync());
    const Task done = *phone.task(inbox, made);
    ASSERT_TRUE(done.next());

    _proxy.setChooser([](const ProxiedRequest& request) {
        const bool both =
            request.body.contains("Water plants") && request.body.contains("Call Ann");
        return both ? Fault::DropBeforeServer : Fault::None;
    });
    _laptop.now = QDateTime::fromMSecsSinceEpoch(*done.next());
    laptop.save({water.withName("Water plants"), laptop.newTask(inbox).withName("Call Ann")});
    awaitTask(laptop.sync());
    ASSERT_EQ(_proxy.records().last().fault, Fault::DropBeforeServer);
    if (followUpRenamed) {
        phone.save({phone.task(inbox, *done.next())->withName("Water again")});
        awaitTask(phone.sync());
    }
    phone.save({done.withName("Water plants")});
    awaitTask(phone.sync());
    _proxy.clearFaults();
    _laptop.now.reset();
    syncAll({&laptop, &phone});

    expectConverged({&laptop, &phone});
    EXPECT_TRUE(namesIn(laptop, inbox).contains("Call Ann"))
        << namesIn(laptop, inbox).join(", ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(FollowUp, NewTaskIdTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Renamed" : "AsMade"; });

class ListConflictTest : public TwoDevicesOneProxy, public ::testing::Test {};

// The phone renamed the list first; the laptop's rename meets the conflict, and the fetch of the
// list's present state finds no connection: the run stops as offline, and the rename waits.
TEST_F(ListConflictTest, AFailedFetchAfterARenameConflictStopsTheRunAsOffline) {
    TodoSync& laptop = throughProxy();
    TodoSync& phone = direct();
    const QString inbox = *laptop.defaultListId();
    phone.renameList(inbox, "Home");
    awaitTask(phone.sync());
    breakFirst({"Fetch", Fault::DropBeforeServer, "GET", "/v1/todo/lists/"});
    laptop.renameList(inbox, "Errands");
    awaitTask(laptop.sync());
    ASSERT_EQ(_proxy.records().last().fault, Fault::DropBeforeServer);

    EXPECT_TRUE(laptop.offline());
    EXPECT_EQ(laptop.pendingCount(), 1);
    _proxy.clearFaults();
    syncAll({&laptop, &phone});
    expectConverged({&laptop, &phone});
    EXPECT_EQ(laptop.list(inbox)->name(), "Home");
}

class UnpulledFollowUpTest : public TwoDevicesOneProxy, public ::testing::Test {};

// The phone checked a repeating task off; the laptop learns the task's new version from the
// conflict its own edit meets, but its pull breaks before it brings the follow-up. Checking the
// task off again there makes no second follow-up.
TEST_F(UnpulledFollowUpTest, ACheckOffBeforeThePullBringsTheFollowUpMakesNoSecondOne) {
    TodoSync& laptop = throughProxy();
    TodoSync& phone = direct();
    const QString inbox = *laptop.defaultListId();
    const qint64 made = repeatingOnBoth(inbox, "Water plants");
    phone.checkOffTask(phone.tasksFor(inbox).first());
    awaitTask(phone.sync());

    breakFirst({"Pull", Fault::DropBeforeServer, "GET", "/v1/todo/sync"});
    // The run the edit starts, without another pass that would pull again.
    laptop.save({laptop.tasksFor(inbox).first().withNotes("Weekly")});
    ASSERT_TRUE(waitUntil([&laptop] { return !laptop.syncing(); }));
    ASSERT_EQ(_proxy.records().last().fault, Fault::DropBeforeServer);
    const std::optional<Task> checked = laptop.task(inbox, made);
    ASSERT_TRUE(checked && checked->isCompleted() && checked->next());
    laptop.checkOffTask(*checked);
    awaitTask(laptop.sync());
    syncAll({&laptop, &phone});

    expectConverged({&laptop, &phone});
    const QList<Task> shown = laptop.tasksFor(inbox);
    EXPECT_EQ(std::count_if(shown.cbegin(), shown.cend(),
                            [made](const Task& task) { return task.prev() == made; }),
              1);
    EXPECT_EQ(laptop.task(inbox, made)->notes(), "Weekly");
}

// Both devices check a repeating task off in the same millisecond, so their follow-ups share an
// id; the laptop, whose sends fail meanwhile, deletes its follow-up before any server has it.
// The phone's follow-up replaces the laptop's and shows the occurrence again: the laptop says so.
TEST_F(UnpulledFollowUpTest, AFollowUpDeletedBeforeItWasSentIsReportedWhenAnotherOneReplacesIt) {
    TodoSync& laptop = throughProxy();
    TodoSync& phone = direct();
    const QString inbox = *laptop.defaultListId();
    repeatingOnBoth(inbox, "Water plants");
    _laptop.now = _phone.now = QDateTime::currentDateTime().addSecs(60);
    phone.checkOffTask(phone.tasksFor(inbox).first());
    awaitTask(phone.sync());

    // A pending preference that the server keeps failing stops each run before the tasks.
    _proxy.setChooser([](const ProxiedRequest& request) {
        return request.path.startsWith(QStringLiteral("/api/v1/todo/preferences"))
                   ? Fault::Status500
                   : Fault::None;
    });
    laptop.changePreferences({{"notify", {{"time", 700}}}});
    const QList<Task> done = laptop.checkOffTask(laptop.tasksFor(inbox).first());
    ASSERT_EQ(done.size(), 2);
    ASSERT_TRUE(phone.task(inbox, done[1].created()));
    laptop.deleteTask(done[1]);
    ASSERT_TRUE(waitUntil([&laptop] { return !laptop.syncing(); }));
    ASSERT_FALSE(laptop.task(inbox, done[1].created()));
    _proxy.clearFaults();
    syncAll({&laptop, &phone});

    expectConverged({&laptop, &phone});
    EXPECT_TRUE(laptop.task(inbox, done[1].created()));
    EXPECT_TRUE(laptop.notice() && laptop.notice()->contains("\"Water plants\""))
        << laptop.notice().value_or("no notice").toStdString();
}

// The phone checks a repeating task off; the laptop, which renamed the task, made a task of its
// own under the follow-up's id meanwhile. Its send never arrives, and the pull that follows
// brings both: the laptop's task moves to a new id, and the renamed task keeps the phone's
// follow-up as its next instead of being linked to the moved task.
TEST_F(UnpulledFollowUpTest, ATaskMovedOffTheFollowUpsIdTakesNoLinkToTheFollowUp) {
    TodoSync& laptop = throughProxy();
    TodoSync& phone = direct();
    const QString inbox = *laptop.defaultListId();
    const qint64 made = repeatingOnBoth(inbox, "Water plants");
    _laptop.now = _phone.now = QDateTime::currentDateTime().addSecs(60);
    const QList<Task> done = phone.checkOffTask(phone.tasksFor(inbox).first());
    ASSERT_EQ(done.size(), 2);
    awaitTask(phone.sync());

    breakFirst({"Send", Fault::DropBeforeServer, "POST", "/v1/todo/changes"});
    const Task pack = laptop.newTask(inbox).withName("Pack");
    ASSERT_EQ(pack.created(), done[1].created());
    laptop.save({laptop.tasksFor(inbox).first().withName("Water the plants"), pack});
    ASSERT_TRUE(waitUntil([&laptop] { return !laptop.syncing(); }));
    ASSERT_EQ(_proxy.records().last().fault, Fault::DropBeforeServer);
    _proxy.clearFaults();
    syncAll({&laptop, &phone});

    expectConverged({&laptop, &phone});
    const std::optional<Task> task = laptop.task(inbox, made);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->name(), "Water the plants");
    EXPECT_EQ(task->next(), done[1].created());
    EXPECT_EQ(namesIn(laptop, inbox).count("Pack"), 1);
}

class HeldPullTest : public TwoDevicesOneProxy, public ::testing::Test {};

// The laptop deletes two tasks while its pull, held on the way, brings the phone's edits of
// both: both deletions are undone in one step, and the laptop names both tasks, not the last.
TEST_F(HeldPullTest, EveryDeletionUndoneInOnePullIsReported) {
    TodoSync& laptop = throughProxy();
    TodoSync& phone = direct();
    const QString inbox = *laptop.defaultListId();
    phone.save({phone.newTask(inbox).withName("Pack"), phone.newTask(inbox).withName("Travel")});
    syncAll({&laptop, &phone});
    for (const Task& task : phone.tasksFor(inbox)) {
        phone.save({task.withNotes("Checked on the phone")});
    }
    awaitTask(phone.sync());
    QStringList notices;
    QObject::connect(&laptop, &TodoSync::changed, [&] {
        if (laptop.notice() && !notices.contains(*laptop.notice())) {
            notices.append(*laptop.notice());
        }
    });

    _proxy.setDelay(300ms);
    _proxy.enqueue(Fault::Delay);
    detach(laptop.sync());
    ASSERT_TRUE(waitUntil([&] { return _proxy.queuedFaults() == 0; }));
    for (const Task& task : laptop.tasksFor(inbox)) {
        laptop.deleteTask(task);
    }
    awaitTask(laptop.sync());
    syncAll({&laptop, &phone});

    expectConverged({&laptop, &phone});
    EXPECT_EQ(namesIn(laptop, inbox), QStringList({"Pack", "Travel"}));
    const QString shown = notices.join('\n');
    for (const char* name : {"\"Pack\"", "\"Travel\""}) {
        EXPECT_TRUE(shown.contains(name)) << name << " not in: " << shown.toStdString();
    }
}

}  // namespace
}  // namespace velmora
