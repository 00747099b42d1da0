// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/offline/run_scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tests/support/manual_timer.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using testing::ManualTimer;

// Checks when a scheduler starts its next run: how the pause grows, what coming back to the
// foreground does, and when no timer may start. The tests stand in for the code doing the runs:
// they call scheduleAfterSync as each run ends and setActive as the app leaves or returns. Time
// passes only when a test moves the clock or fires the timer by hand, so results do not depend on
// real waiting. The callback just counts the runs asked for.
const QDateTime kStart(QDate(2026, 3, 10), QTime(9, 30));

// Turns microseconds into seconds so that expectations can be written as plain numbers; no pending
// timer stays an empty optional.
std::optional<double> seconds(const std::optional<std::chrono::microseconds>& delay) {
    return delay ? std::optional<double>(double(delay->count()) / 1e6) : std::nullopt;
}

// A scheduler on a manual timer and a clock that moves only when the test moves it.
class RunSchedulerTest : public ::testing::Test {
protected:
    // Builds a new scheduler in place of the last one. Its callbacks read the fixture through
    // this, so a later change to _now is seen without building it again.
    RunScheduler& make(std::chrono::microseconds interval = 20s, bool timed = true) {
        _scheduler = std::make_unique<RunScheduler>(
            interval, timed, std::make_unique<ManualTimer>(_timer), [this] { return _now; },
            [this] { ++_runs; });
        return *_scheduler;
    }

    std::optional<double> pending() const { return seconds(_timer->pending); }

    // The state is shared with the timer that the scheduler owns, which lets a test look at
    // pending and started timers from outside.
    std::shared_ptr<ManualTimer::State> _timer = std::make_shared<ManualTimer::State>();
    QDateTime _now = kStart;
    int _runs = 0;
    // Declared last and so destroyed first, while the clock and the counter used by its callbacks
    // still exist.
    std::unique_ptr<RunScheduler> _scheduler;
};

TEST_F(RunSchedulerTest, ThePauseGrowsAfterRunsThatBringNothingAndResets) {
    struct Case {
        const char* what;
        std::chrono::microseconds interval;
        // One step each: '-' a run that brought nothing, '+' one that brought changes, 'e' a
        // local edit.
        std::string steps;
        // The pause after each step, in microseconds.
        std::vector<qint64> delays;
    };
    // An idle run multiplies the pause by 1.5, the first one included: 20 s becomes 30, 45, 67.5
    // and 101.25 s. Starting from 40 minutes, the first step already lands on the limit of one
    // hour. From 1 microsecond the exact values 1.5, 4.5 and 7.5 round up to 2, 5 and 8.
    const std::vector<Case> cases = {
        {"runs bringing nothing grow the pause by half",
         20s,
         "----",
         {30'000'000, 45'000'000, 67'500'000, 101'250'000}},
        {"a run bringing changes goes back to the interval",
         20s,
         "--+-",
         {30'000'000, 45'000'000, 20'000'000, 30'000'000}},
        {"a local edit goes back to the interval",
         20s,
         "--e-",
         {30'000'000, 45'000'000, 20'000'000, 30'000'000}},
        {"the pause stops at one hour",
         40min,
         "---",
         {3'600'000'000, 3'600'000'000, 3'600'000'000}},
        {"halves are rounded to the nearest microsecond", 1us, "----", {2, 3, 5, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunScheduler& scheduler = make(c.interval);
        ASSERT_EQ(c.steps.size(), c.delays.size());
        for (size_t i = 0; i < c.steps.size(); ++i) {
            if (c.steps[i] == 'e') {
                scheduler.resetDelay();
            } else {
                scheduler.scheduleAfterSync(c.steps[i] == '+');
                // The timer must have been started with the very pause the scheduler reports. An
                // edit sets the pause without this check, as it ends no run.
                EXPECT_EQ(_timer->pending, scheduler.delay()) << "step " << i;
            }
            EXPECT_EQ(scheduler.delay().count(), c.delays[i]) << "step " << i;
        }
    }
}

TEST_F(RunSchedulerTest, TheTimerAsksForARunAndNotesWhenItEnded) {
    RunScheduler& scheduler = make();
    EXPECT_EQ(scheduler.lastRun(), std::nullopt);
    EXPECT_EQ(pending(), std::nullopt);

    scheduler.scheduleAfterSync(true);
    EXPECT_EQ(scheduler.lastRun(), kStart);
    ASSERT_EQ(pending(), 20);
    ManualTimer::fire(*_timer);
    EXPECT_EQ(_runs, 1);

    // The end of a run is the clock's time when scheduleAfterSync is called, here 25 s after the
    // start. The run brought nothing, so the pause is 30 s instead of 20.
    _now = kStart.addSecs(25);
    scheduler.scheduleAfterSync(false);
    EXPECT_EQ(scheduler.lastRun(), kStart.addSecs(25));
    EXPECT_EQ(pending(), 30);
}

TEST_F(RunSchedulerTest, ComingBackSchedulesTheRestOfTheIntervalOrRunsAtOnce) {
    struct Case {
        const char* what;
        std::optional<std::chrono::seconds> away;  // none: no run ended yet
        std::optional<double> pause;
        int runs;
    };
    // The rest is the interval minus the time since the last run ended, so 5 s away leaves 15 s.
    // At 20 s nothing is left and a run is asked for at once. A clock set back gives no usable
    // difference and also leads to a run.
    const std::vector<Case> cases = {
        {"back at once", 0s, 20, 0},
        {"back after 5 s", 5s, 15, 0},
        {"back just before the interval ends", 19s, 1, 0},
        {"back after exactly the interval", 20s, std::nullopt, 1},
        {"back after two minutes", 120s, std::nullopt, 1},
        {"the clock went back a minute", -60s, std::nullopt, 1},
        {"no run ended yet", std::nullopt, std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        _now = kStart;
        _runs = 0;
        RunScheduler& scheduler = make();
        if (c.away) {
            scheduler.scheduleAfterSync(false);
        }
        // Going to the background cancels the pending timer, so whatever is pending later was
        // started by the return.
        scheduler.setActive(false, false);
        EXPECT_EQ(pending(), std::nullopt);
        _now = kStart.addSecs(c.away.value_or(0s).count());

        scheduler.setActive(true, false);
        EXPECT_EQ(pending(), c.pause);
        EXPECT_EQ(_runs, c.runs);
        // The idle run before had raised the pause to 30 s; coming back resets it, and the rest
        // was counted from 20 s.
        EXPECT_EQ(scheduler.delay(), 20s);
    }
}

TEST_F(RunSchedulerTest, InTheBackgroundNoTimerStarts) {
    RunScheduler& scheduler = make();
    scheduler.setActive(false, false);
    scheduler.scheduleAfterSync(false);
    scheduler.scheduleAfterSync(true);

    EXPECT_TRUE(_timer->started.isEmpty());
    EXPECT_EQ(_runs, 0);
    // Runs asked for meanwhile still end as usual.
    EXPECT_EQ(scheduler.lastRun(), kStart);
}

TEST_F(RunSchedulerTest, ComingBackDuringARunOrWhileActiveChangesNothing) {
    RunScheduler& scheduler = make();
    scheduler.scheduleAfterSync(false);
    ASSERT_EQ(pending(), 30);

    // Already active, so this is no return: the timer keeps its 30 s and the pause is not reset.
    scheduler.setActive(true, false);
    EXPECT_EQ(pending(), 30);
    EXPECT_EQ(scheduler.delay(), 30s);

    // The run in progress schedules the next one when it ends.
    _now = kStart.addSecs(600);
    scheduler.setActive(false, false);
    // The second argument says that a run is in progress. Without it, 600 s away would ask for a
    // run at once; with it, neither a run nor a timer starts here.
    scheduler.setActive(true, true);
    EXPECT_EQ(pending(), std::nullopt);
    EXPECT_EQ(_runs, 0);
    scheduler.scheduleAfterSync(false);
    // The pause is 30 s and not 45, because the return had put it back to 20 s before this idle
    // run raised it by half.
    EXPECT_EQ(pending(), 30);
}

TEST_F(RunSchedulerTest, WithoutTimedRunsNoTimerEverStarts) {
    struct Case {
        const char* what;
        std::chrono::microseconds interval;
        bool timed;
    };
    const std::vector<Case> cases = {
        {"not timed", 20s, false},
        {"interval zero", 0s, true},
        {"negative interval", -1s, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        _runs = 0;
        RunScheduler& scheduler = make(c.interval, c.timed);
        scheduler.scheduleAfterSync(true);
        scheduler.scheduleAfterSync(false);
        scheduler.setActive(false, false);
        // An hour is well past each interval in the cases, so the return below finds a run due.
        _now = _now.addSecs(3600);
        scheduler.setActive(true, false);

        EXPECT_TRUE(_timer->started.isEmpty());
        // Coming back after a long absence still asks for a run.
        EXPECT_EQ(_runs, 1);
    }
}

TEST_F(RunSchedulerTest, AClosedSchedulerStartsNothing) {
    RunScheduler& scheduler = make();
    scheduler.scheduleAfterSync(true);
    ASSERT_EQ(pending(), 20);

    // Closing cancels the pending timer. The calls after it would otherwise start a timer or, an
    // hour later, ask for a run.
    scheduler.close();
    EXPECT_EQ(pending(), std::nullopt);
    scheduler.scheduleAfterSync(false);
    scheduler.setActive(false, false);
    _now = kStart.addSecs(3600);
    scheduler.setActive(true, false);

    EXPECT_EQ(pending(), std::nullopt);
    // The one timer counted is the 20 s one started before the close.
    EXPECT_EQ(_timer->started.size(), 1);
    EXPECT_EQ(_runs, 0);
}

}  // namespace
}  // namespace velmora
