// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QSet>
#include <functional>
#include <vector>

#include "core/tests/support/event_loop.h"
#include "core/tests/support/fault_proxy.h"
#include "todo/features/offline/tests/sync_devices.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using testing::Device;
using testing::ManualTimer;
using testing::namesIn;

// Nothing listens there: every run fails without an answer.
const QString kNowhere = QStringLiteral("http://127.0.0.1:9/api");
const QDateTime kNow(QDate(2026, 3, 10), QTime(9, 30));
const QString kPull = QStringLiteral("GET /api/v1/todo/sync");
const QString kPush = QStringLiteral("POST /api/v1/todo/changes");

// A list as one line, so that a failure shows it as text.
std::string line(const QStringList& items) {
    return items.join(QStringLiteral(" | ")).toStdString();
}

std::optional<double> seconds(const std::optional<std::chrono::microseconds>& delay) {
    return delay ? std::optional<double>(double(delay->count()) / 1e6) : std::nullopt;
}

// Waits for a run and notes what the engine looked like when the caller resumed.
QCoro::Task<void> waitForRun(QCoro::Task<void> run, std::function<void()> resumed) {
    co_await std::move(run);
    resumed();
}

// One account; the laptop talks to the server through a proxy that counts and breaks requests,
// and its clock stands still so the engine's notion of "now" is the test's.
class SyncTimingTest : public ::testing::Test {
protected:
    SyncTimingTest() : _proxy(_server.port()) {
        _token = _server.registerUser("ana@example.com");
        _laptop.now = kNow;
    }

    TodoSync& open(const QString& baseUrl) { return _laptop.open("ana", baseUrl, _token); }
    TodoSync& online() { return open(_proxy.baseUrl()); }
    TodoSync& engine() { return *_laptop.engine; }
    ManualTimer::State& timer() { return *_laptop.timer; }
    std::optional<double> pending() { return seconds(timer().pending); }
    std::optional<double> lastStarted() {
        return timer().started.isEmpty() ? std::nullopt : seconds(timer().started.last());
    }

    /// Fires the pending timer, as its time would have come, and waits for the run it starts.
    void fire() {
        ManualTimer::fire(timer());
        settle();
    }

    void settle() {
        ASSERT_TRUE(waitUntil([this] { return !engine().syncing(); }));
    }

    void addTask(const QString& name) {
        engine().save({engine().newTask(*engine().defaultListId()).withName(name)});
    }

    /// Requests through the proxy since the last clearRecords(), without their queries.
    QStringList requests() const {
        QStringList lines;
        for (const ProxyRecord& record : _proxy.records()) {
            lines.append(QString::fromLatin1(record.method) + ' ' + record.path.section('?', 0, 0));
        }
        return lines;
    }

    /// Another device of the same account adds a task and sends it straight to the server.
    void addTaskElsewhere(const QString& name) {
        TodoSync& phone = _phone.open("ana", _server.baseUrl(), _token);
        phone.save({phone.newTask(*phone.defaultListId()).withName(name)});
        awaitTask(phone.sync());
        ASSERT_EQ(phone.pendingCount(), 0);
    }

    ReferenceServer _server;
    FaultProxy _proxy;
    QString _token;
    Device _laptop;
    Device _phone;
};

TEST_F(SyncTimingTest, ThePauseAfterARunFollowsWhatTheRunBrought) {
    struct Step {
        const char* what;
        std::function<void()> before;
        double pause;
        bool offline;
    };
    const auto nothing = [] {};
    const std::vector<Step> steps = {
        {"nothing new", nothing, 30, false},
        {"nothing new again", nothing, 45, false},
        {"still nothing", nothing, 67.5, false},
        {"the server fails", [this] { _proxy.enqueue(Fault::Status500); }, 101.25, false},
        {"the connection drops", [this] { _proxy.enqueue(Fault::DropBeforeServer); }, 151.875,
         true},
        {"the server is reached again", nothing, 20, false},
        {"nothing new after that", nothing, 30, false},
        {"another device added a task", [this] { addTaskElsewhere("Water plants"); }, 20, false},
        {"nothing new after the change", nothing, 30, false},
    };

    online();
    // The first run loads everything: that counts as bringing changes.
    EXPECT_EQ(lastStarted(), 20);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.before();
        fire();
        EXPECT_EQ(pending(), step.pause);
        EXPECT_EQ(lastStarted(), step.pause);
        EXPECT_EQ(engine().offline(), step.offline);
    }
    EXPECT_EQ(line(namesIn(engine(), *engine().defaultListId())), "Water plants");
}

TEST_F(SyncTimingTest, AnUnreachableServerIsAskedLessOftenUpToOnceAnHour) {
    open(kNowhere);
    EXPECT_TRUE(engine().offline());
    for (int i = 0; i < 16; ++i) {
        fire();
    }
    const QList<std::chrono::microseconds>& started = timer().started;
    ASSERT_EQ(started.size(), 17);
    QList<double> pauses;
    for (const std::chrono::microseconds pause : started) {
        pauses.append(*seconds(pause));
    }
    EXPECT_EQ(pauses.mid(0, 4), QList<double>({30, 45, 67.5, 101.25}));
    const double hour = double(TodoSync::longestDelay.count());
    for (qsizetype i = 1; i < started.size(); ++i) {
        SCOPED_TRACE(i);
        const double grown = std::min(double(started[i - 1].count()) * 1.5, hour);
        EXPECT_NEAR(double(started[i].count()), grown, 1.0);
    }
    EXPECT_EQ(pauses.mid(13), QList<double>({3600, 3600, 3600, 3600}));
    EXPECT_TRUE(engine().offline());
}

TEST_F(SyncTimingTest, ALocalEditSyncsAtOnceAndStartsThePauseAfresh) {
    struct Case {
        const char* what;
        Fault fault;
        // A failed run grows the pause from the interval, not from the pause before the edit.
        double pause;
        qsizetype pending;
        QStringList requests;
    };
    const std::vector<Case> cases = {
        {"the server takes the edit", Fault::None, 20, 0, {kPush, kPull}},
        {"the edit's request drops", Fault::DropBeforeServer, 30, 1, {kPush}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        online();
        fire();
        fire();
        ASSERT_EQ(pending(), 45);
        _proxy.clearRecords();
        if (c.fault != Fault::None) {
            _proxy.enqueue(c.fault);
        }

        addTask(c.what);
        EXPECT_TRUE(engine().syncing());
        settle();
        EXPECT_EQ(line(requests()), line(c.requests));
        EXPECT_EQ(pending(), c.pause);
        EXPECT_EQ(engine().pendingCount(), c.pending);
    }
}

TEST_F(SyncTimingTest, InTheBackgroundRunsHappenOnlyWhenAskedFor) {
    online();
    ASSERT_EQ(pending(), 20);
    const qsizetype timersBefore = timer().started.size();
    _proxy.clearRecords();

    // A run in progress when the app leaves the foreground still finishes.
    auto running = engine().sync();
    engine().setActive(false);
    EXPECT_EQ(pending(), std::nullopt);
    awaitTask(std::move(running));
    awaitTask(engine().sync());
    addTask("Buy soil");
    settle();

    EXPECT_EQ(line(requests()), line({kPull, kPull, kPush, kPull}));
    EXPECT_EQ(engine().pendingCount(), 0);
    EXPECT_EQ(timer().started.size(), timersBefore);
    EXPECT_EQ(pending(), std::nullopt);
}

TEST_F(SyncTimingTest, ComingBackSchedulesTheRestOfTheIntervalOrSyncsAtOnce) {
    struct Case {
        const char* what;
        std::chrono::seconds away;
        // The rest of the interval, or, after a run at once that brought nothing, 20 s × 1.5.
        double pause;
        QStringList requests;
    };
    const std::vector<Case> cases = {
        {"back at once", 0s, 20, {}},
        {"back after 5 s", 5s, 15, {}},
        {"back just before the interval ends", 19s, 1, {}},
        {"back after exactly the interval", 20s, 30, {kPull}},
        {"back after two minutes", 120s, 30, {kPull}},
        {"the clock went back a minute", -60s, 30, {kPull}},
    };
    online();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        _laptop.now = kNow;
        awaitTask(engine().sync());
        engine().setActive(false);
        _laptop.now = kNow.addSecs(c.away.count());
        _proxy.clearRecords();

        engine().setActive(true);
        settle();
        EXPECT_EQ(line(requests()), line(c.requests));
        EXPECT_EQ(pending(), c.pause);
    }
}

TEST_F(SyncTimingTest, ComingBackWhileActiveOrDuringARunStartsNoOtherRun) {
    online();
    fire();
    ASSERT_EQ(pending(), 30);
    _proxy.clearRecords();

    // Already in the foreground: the pause is not cut back to the rest of the interval.
    engine().setActive(true);
    EXPECT_EQ(pending(), 30);

    // Back during a run: that run schedules the next one when it ends.
    _laptop.now = kNow.addSecs(600);
    engine().setActive(false);
    auto running = engine().sync();
    engine().setActive(true);
    awaitTask(std::move(running));
    settle();
    EXPECT_EQ(line(requests()), line({kPull}));
    EXPECT_EQ(pending(), 30);
}

TEST_F(SyncTimingTest, CallsDuringARunShareItAndAddOnePass) {
    struct Case {
        int calls;
        qsizetype pulls;
    };
    const std::vector<Case> cases = {{1, 1}, {2, 2}, {3, 2}};
    online();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calls);
        _proxy.clearRecords();
        QStringList seen;
        std::vector<QCoro::Task<void>> callers;
        for (int i = 0; i < c.calls; ++i) {
            callers.push_back(waitForRun(engine().sync(), [this, &seen] {
                seen.append(QStringLiteral("%1 pulls, syncing %2")
                                .arg(requests().count(kPull))
                                .arg(engine().syncing() ? "yes" : "no"));
            }));
        }
        ASSERT_TRUE(waitUntil([&] { return seen.size() == c.calls; }));
        // Every caller resumes only after the last pass, whichever call started the run.
        EXPECT_EQ(line(seen),
                  line(QStringList(c.calls, QStringLiteral("%1 pulls, syncing no").arg(c.pulls))));
        EXPECT_EQ(requests().count(kPull), c.pulls);
    }
}

TEST_F(SyncTimingTest, IntervalZeroNeverStartsATimer) {
    for (const QString& baseUrl : {_proxy.baseUrl(), kNowhere}) {
        SCOPED_TRACE(baseUrl.toStdString());
        auto state = std::make_shared<ManualTimer::State>();
        auto repository = std::make_shared<TodoRepository>(
            std::make_shared<ApiClient>(baseUrl, std::make_shared<MemoryTokenStore>(_token)));
        TodoSync zero(
            repository, _laptop.store, std::chrono::microseconds(0), "ana", [] { return kNow; }, {},
            std::make_unique<ManualTimer>(state));
        awaitTask(zero.start());
        ASSERT_TRUE(zero.defaultListId());
        zero.save({zero.newTask(*zero.defaultListId()).withName("Once")});
        awaitTask(zero.sync());
        zero.setActive(false);
        zero.setActive(true);
        ASSERT_TRUE(waitUntil([&zero] { return !zero.syncing(); }));

        EXPECT_TRUE(zero.lastSync());
        EXPECT_TRUE(state->started.isEmpty());
        EXPECT_EQ(state->pending, std::nullopt);
        zero.dispose();
        EXPECT_TRUE(awaitTask(zero.whenSaved()));
    }
}

TEST_F(SyncTimingTest, TheGuestNeverRunsAndOnlySaves) {
    TodoSync& guest = _laptop.open(TodoSync::guestUser);
    guest.save({guest.newTask("local").withName("Guest task")});
    awaitTask(guest.sync());
    guest.setActive(false);
    guest.setActive(true);

    EXPECT_FALSE(guest.syncing());
    EXPECT_EQ(guest.lastSync(), std::nullopt);
    EXPECT_TRUE(timer().started.isEmpty());
    const std::optional<CacheSnapshot> stored = awaitTask(_laptop.store->read("guest"));
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->records().size(), 1);
    EXPECT_EQ(stored->records()[0].current().name(), "Guest task");
}

TEST_F(SyncTimingTest, AfterAnUnansweredBatchTheNextRunAsksTheServerBeforeSendingAgain) {
    struct Case {
        const char* what;
        QString user;
        Fault fault;
        // Edited again after sending, while the server could not be asked what it took.
        std::optional<QString> laterName;
        QStringList requests;
    };
    const std::vector<Case> cases = {
        {"the server never got the batch",
         "bo",
         Fault::DropBeforeServer,
         std::nullopt,
         {kPull, kPush, kPull}},
        {"the server took the batch", "cy", Fault::DropAfterServer, std::nullopt, {kPull, kPull}},
        {"the server took the batch, then the task changed",
         "di",
         Fault::DropAfterServer,
         "Buy potting soil",
         {kPull, kPush, kPull}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString token = _server.registerUser(c.user + "@example.com");
        Device laptop;
        Device phone;
        TodoSync& engine = laptop.open(c.user, _proxy.baseUrl(), token);
        const Task task = engine.newTask(*engine.defaultListId()).withName("Buy soil");
        _proxy.enqueue(c.fault);
        engine.save({task});
        ASSERT_TRUE(waitUntil([&engine] { return !engine.syncing(); }));
        if (c.laterName) {
            _proxy.enqueue(Fault::DropBeforeServer);
            engine.save({task.withName(*c.laterName)});
            ASSERT_TRUE(waitUntil([&engine] { return !engine.syncing(); }));
        }
        laptop.close();
        // The program was closed while the batch was on its way.
        const std::optional<CacheSnapshot> stored = awaitTask(laptop.store->read(c.user));
        ASSERT_TRUE(stored);
        ASSERT_EQ(stored->records().size(), 1);
        ASSERT_TRUE(stored->records()[0].sent());
        ASSERT_EQ(stored->records()[0].sent()->name(), "Buy soil");
        _proxy.clearRecords();

        TodoSync& reopened = laptop.open(c.user, _proxy.baseUrl(), token);
        EXPECT_EQ(line(requests()), line(c.requests));
        EXPECT_EQ(reopened.pendingCount(), 0);
        TodoSync& other = phone.open(c.user, _server.baseUrl(), token);
        EXPECT_EQ(line(namesIn(other, *other.defaultListId())),
                  c.laterName.value_or("Buy soil").toStdString());
    }
}

// Many new tasks go in several requests, all marked as sent by one write before the first. When
// the program is killed with the second request unanswered, the next start judges each request
// on its own: the two the server took stand, and only the one that never left is sent.
TEST_F(SyncTimingTest, RequestsMarkedTogetherAreEachJudgedOnTheirOwnAfterAKill) {
    constexpr int kTasks = 1200;  // three requests: 500, 500 and 200
    TodoSync& laptop = online();
    QList<Task> tasks;
    for (int i = 0; i < kTasks; ++i) {
        tasks.append(laptop.newTask(*laptop.defaultListId()).withName(QString::number(i)));
    }
    _proxy.enqueue({Fault::None, Fault::DropAfterServer});
    _proxy.clearRecords();
    laptop.save(tasks);
    settle();
    ASSERT_EQ(line(requests()), line({kPush, kPush}));
    // The program is killed: it leaves no copy of what it holds now.
    ASSERT_TRUE(awaitTask(laptop.whenSaved()));
    _laptop.engine.reset();

    const std::optional<CacheSnapshot> stored = awaitTask(_laptop.store->read("ana"));
    ASSERT_TRUE(stored);
    QSet<quint64> batches;
    for (const TaskRecord& record : stored->records()) {
        ASSERT_TRUE(record.sent());
        batches.insert(record.sentBatch());
    }
    EXPECT_EQ(batches.size(), 3);
    // Meanwhile the phone renames a task of the first request: the server's copy of it no longer
    // shows what was sent, and only the rest of its own request can tell that it arrived.
    TodoSync& phone = _phone.open("ana", _server.baseUrl(), _token);
    phone.save({tasks[0].withName("Renamed on the phone")});
    awaitTask(phone.sync());
    _proxy.clearRecords();

    TodoSync& reopened = online();
    EXPECT_EQ(line(requests()), line({kPull, kPush, kPull}));
    EXPECT_EQ(reopened.pendingCount(), 0);
    EXPECT_EQ(reopened.notice(), std::nullopt);
    awaitTask(phone.sync());
    for (TodoSync* device : {&reopened, &phone}) {
        QStringList names = namesIn(*device, *device->defaultListId());
        EXPECT_EQ(names.size(), kTasks);
        EXPECT_TRUE(names.contains("Renamed on the phone"));
        EXPECT_FALSE(names.contains("0"));
        names.removeDuplicates();
        EXPECT_EQ(names.size(), kTasks);
    }
}

}  // namespace
}  // namespace velmora
