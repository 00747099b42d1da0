// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/tasks/repeating_tasks.h"

#include <gtest/gtest.h>

#include <QHash>

#include "core/tests/support/time_zone_scope.h"
#include "todo/features/model_base/calendar_days.h"
#include "todo/features/tasks/default_due_cache.h"

namespace velmora {
namespace {

// Checks how a repeating task gets its next due date, what checking it off creates, and how its
// earlier completions are found again. This helper and `ruled` build the inputs, with 10:15 local
// time standing for a day unless a test names another time. The tests on the zone fixture repeat
// the date arithmetic under several time zones, while the plain ones need no zone of their own.
// `checkOff` saves nothing itself: it returns the completed task first and the follow-ups after
// it, and a test must put them into the `ListStore` before a later call can see them.
QDateTime at(QDate day, QTime time = QTime(10, 15)) {
    return localDateTime(day, time);
}

// `fields` is taken by value, so adding the rule leaves the caller's object alone. Each task made
// here has id 100, so two of them count as versions of one task.
Task ruled(const Json& repeat, Json fields = Json::object()) {
    fields["repeat"] = repeat;
    return Task(100, "list-1", "A", std::nullopt, std::nullopt, std::nullopt, fields);
}

// A store of one list: ids are handed out in order, look-ups skip deleted tasks.
class ListStore {
public:
    // Inserting under an existing id replaces that entry. Saving a `checkOff` result therefore
    // overwrites the open task with its completed version and adds the follow-ups beside it.
    void save(const QList<Task>& tasks) {
        for (const Task& task : tasks) {
            _tasks.insert(task.created(), task);
        }
    }
    // Keeps the entry but marks it deleted, so `lookup` and `exists` treat the id as gone. The id
    // must have been saved before, because the result of `find` is dereferenced unchecked.
    void remove(qint64 id) { _tasks.insert(id, _tasks.find(id)->withDeleted()); }
    // The returned functions hold a pointer to this store and read it when called, so they see
    // later saves and must not outlive it.
    TaskExists exists() const {
        return [this](qint64 id) { return lookup()(id).has_value(); };
    }
    NewTaskId newId() {
        // The counter belongs to the store, not to the returned function, so a second `newId()`
        // carries on where the first stopped and ids are not handed out twice.
        return [this] { return _nextId++; };
    }
    TaskLookup lookup() const {
        return [this](qint64 id) -> std::optional<Task> {
            const auto found = _tasks.constFind(id);
            if (found == _tasks.constEnd() || found->deleted()) {
                return std::nullopt;
            }
            return *found;
        };
    }

private:
    QHash<qint64, Task> _tasks;
    // Starts above the ids the tests write by hand (up to 100), so a new follow-up can't replace
    // one of those tasks in the hash.
    qint64 _nextId = 1000;
};

class RepeatingInZoneTest : public ::testing::TestWithParam<const char*> {
protected:
    // As a member it is built before the test body and destroyed after it, so dates made in the
    // body fall within this scope.
    TimeZoneScope _zone{GetParam()};
};

struct NextDueCase {
    const char* what;
    // Only the value stored under "repeat"; `ruled` wraps it into the task's fields.
    Json repeat;
    QDate completedOn;  // null: the task is open
    QDate dueOn;        // null: no due date
    QDate today;
    QDate expected;
};

TEST_P(RepeatingInZoneTest, NextDueDateFollowsTheRule) {
    // Three cases worth tracing. Friday 27 March plus one day is a Saturday, which the weekday
    // list moves to Monday the 30th. Month 13 never comes, so the search runs 400 days on from 11
    // January 2026 and ends on 15 February 2027, which also fits month day 15. For month day 1
    // with weekday 0 (Sunday), 16 March moves to Wednesday 1 April and then to Sunday 5 April; the
    // other order would have ended on a first of the month.
    const NextDueCase cases[] = {
        {"7 days from a Wednesday check-off",
         {{"days", 7}},
         QDate(2026, 3, 4),
         {},
         QDate(2026, 3, 4),
         QDate(2026, 3, 11)},
        {"weekdays move Saturday to Monday",
         {{"days", 1}, {"weekdays", {1, 2, 3, 4, 5}}},
         QDate(2026, 3, 27),
         {},
         QDate(2026, 3, 27),
         QDate(2026, 3, 30)},
        {"counted from an old due date: today",
         {{"days", 3}, {"after", "due"}},
         {},
         QDate(2026, 3, 9),
         QDate(2026, 3, 30),
         QDate(2026, 3, 30)},
        {"counted from the due date",
         {{"days", 3}, {"after", "due"}},
         {},
         QDate(2026, 3, 27),
         QDate(2026, 3, 26),
         QDate(2026, 3, 30)},
        {"open task counts from now",
         {{"days", 2}},
         {},
         {},
         QDate(2026, 10, 24),
         QDate(2026, 10, 26)},
        {"month day 31 accepts 30 April",
         {{"days", 1}, {"months", {4}}, {"monthdays", {31}}},
         {},
         {},
         QDate(2026, 1, 10),
         QDate(2026, 4, 30)},
        {"month day 30 in February is its last day",
         {{"days", 1}, {"months", {2}}, {"monthdays", {30}}},
         {},
         {},
         QDate(2026, 1, 10),
         QDate(2026, 2, 28)},
        {"last day of the month",
         {{"days", 1}, {"monthdays", {"last"}}},
         {},
         {},
         QDate(2028, 2, 3),
         QDate(2028, 2, 29)},
        {"a month that does not exist is dropped after 400 days",
         {{"days", 1}, {"months", {13}}, {"monthdays", {15}}},
         {},
         {},
         QDate(2026, 1, 10),
         QDate(2027, 2, 15)},
        {"weekday step runs after the month-day step",
         {{"days", 1}, {"monthdays", {1}}, {"weekdays", {0}}},
         {},
         {},
         QDate(2026, 3, 15),
         QDate(2026, 4, 5)},
    };
    for (const NextDueCase& c : cases) {
        Task task = ruled(c.repeat);
        if (c.completedOn.isValid()) {
            task = task.withCompleted(at(c.completedOn).toMSecsSinceEpoch());
        }
        if (c.dueOn.isValid()) {
            task = task.withDue(at(c.dueOn));
        }
        const auto next = nextDueDate(task, at(c.today));
        ASSERT_TRUE(next) << c.what;
        // Compared as ISO text so that a failure prints readable dates.
        EXPECT_EQ(next->date().toString(Qt::ISODate), c.expected.toString(Qt::ISODate)) << c.what;
        // `withDefaultDue` leaves an existing due date as it is, so only the undated cases can be
        // checked against the expected day.
        if (!c.dueOn.isValid()) {
            const Task dated = withDefaultDue(task, at(c.today));
            ASSERT_TRUE(dated.due()) << c.what;
            EXPECT_EQ(fromMillis(*dated.due()).date(), c.expected) << c.what;
        }
    }
}

// The list's default due date takes a shortcut through whole days; it must land on the day of
// `nextDueDate` on every day of a year, daylight-saving changes and late evenings included.
TEST_P(RepeatingInZoneTest, WithDefaultDueMatchesNextDueDateOnEveryDay) {
    // The second rule combines a step with a weekday list: from Thursday 1 January, two days lead
    // to Saturday the 3rd, and the list moves that to Monday the 5th.
    const Json rules[] = {Json{{"days", 1}}, Json{{"days", 2}, {"weekdays", {1, 3, 5}}}};
    for (QDate day(2026, 1, 1); day < QDate(2027, 1, 1); day = day.addDays(1)) {
        for (const Json& rule : rules) {
            // Fifteen minutes before midnight, adding 24 fixed hours across a spring change would
            // skip a whole date, so an error in the day arithmetic shows up here.
            const QDateTime now = at(day, QTime(23, 45));
            const Task open = ruled(rule);
            // With a check-off three days back, a one-day step ends before `now`, so both
            // functions must also agree on how they treat a result in the past.
            const Task done = open.withCompleted(at(day.addDays(-3)).toMSecsSinceEpoch());
            for (const Task& task : {open, done}) {
                const Task dated = withDefaultDue(task, now);
                ASSERT_TRUE(dated.due());
                // `nextDueDate` keeps a time of day while the default due date lies at noon, hence
                // `noonOf` before comparing the full instants.
                ASSERT_EQ(fromMillis(*dated.due()), noonOf(*nextDueDate(task, now)))
                    << qPrintable(day.toString(Qt::ISODate)) << " " << rule.dump();
            }
        }
    }
}

// The step is one calendar day, not 24 hours: where the clocks change between the two dates, 23 or
// 25 hours may pass, yet the result must still read 10:15.
TEST_P(RepeatingInZoneTest, NextDueDateKeepsTheTimeOfDayAcrossDaylightSavingChanges) {
    for (QDate day(2026, 1, 1); day < QDate(2027, 1, 1); day = day.addDays(1)) {
        const Task task = ruled({{"days", 1}}).withCompleted(at(day).toMSecsSinceEpoch());
        const auto next = nextDueDate(task, at(day));
        ASSERT_TRUE(next);
        ASSERT_EQ(next->date(), day.addDays(1));
        ASSERT_EQ(next->time(), QTime(10, 15));
    }
}

TEST_P(RepeatingInZoneTest, RecurSetsTheNextOccurrenceAtLocalNoon) {
    ListStore store;
    // Late on the eve of the European spring change: the new due date must be the 29th at 12:00,
    // taking over neither the 23:30 of `now` nor the 10:15 of the old due date.
    const QDateTime now = at(QDate(2026, 3, 28), QTime(23, 30));
    const Task task = ruled({{"days", 1}, {"after", "due"}}).withDue(at(QDate(2026, 3, 28)));
    const QList<Task> saved = checkOff(task, store.exists(), store.newId(), now);
    ASSERT_EQ(saved.size(), 2);
    const QDateTime due = fromMillis(*saved[1].due());
    EXPECT_EQ(due.date(), QDate(2026, 3, 29));
    EXPECT_EQ(due.time(), QTime(12, 0));
}

// Runs each `TEST_P` above once per entry of `kTestTimeZones`; the tests below run once.
INSTANTIATE_TEST_SUITE_P(Zones, RepeatingInZoneTest, ::testing::ValuesIn(kTestTimeZones));

// Weekdays only move a date that an interval has produced. Without "days" there is nothing to
// move, so `nextDueDate` is empty and `withDefaultDue` returns an equal task.
TEST(NextDueDate, ARuleWithoutAnIntervalGivesNone) {
    const QDateTime now = at(QDate(2026, 5, 1));
    EXPECT_FALSE(nextDueDate(ruled({{"weekdays", {1, 3}}}), now));
    EXPECT_FALSE(nextDueDate(Task(1, "l", "n"), now));
    const Task task = ruled({{"weekdays", {1, 3}}});
    EXPECT_EQ(withDefaultDue(task, now), task);
}

TEST(WithDefaultDue, GivesAnUndatedRepeatingTaskItsFirstDueDate) {
    const QDateTime now = at(QDate(2026, 5, 1));
    const Task task = withDefaultDue(ruled({{"days", 3}}), now);
    EXPECT_EQ(fromMillis(*task.due()).date(), QDate(2026, 5, 4));
    // A due date that is already set wins over the rule: 1 July stays, although the rule alone
    // would give 4 May.
    const Task dated = ruled({{"days", 3}}).withDue(at(QDate(2026, 7, 1)));
    EXPECT_EQ(withDefaultDue(dated, now), dated);
}

// The cache must never answer with a stale version: an edit, a check-off or a new day each
// give a new answer.
TEST(DefaultDueCache, AnswersLikeWithDefaultDueForEachVersionAndDay) {
    // One cache serves all the steps below, so answers remembered for one version or day are still
    // around when the next is asked for.
    DefaultDueCache cache;
    const Task task = ruled({{"days", 3}});
    const Task done = task.withCompleted(at(QDate(2026, 5, 3)).toMSecsSinceEpoch());
    const Task dated = task.withDue(at(QDate(2026, 7, 1)));
    // Shares id 100 with the versions made by `ruled`, so the id alone can't tell the cache which
    // answer fits.
    const Task plain(100, "list-1", "A");
    const QDateTime days[] = {at(QDate(2026, 5, 1)), at(QDate(2026, 5, 1), QTime(23, 0)),
                              at(QDate(2026, 5, 2))};
    for (const QDateTime& now : days) {
        // `task` comes back after each change, and it both ends one round and opens the next, so
        // between rounds only the time differs and the version does not.
        for (const Task& version : {task, done, task, dated, plain, task}) {
            const Task shown = cache.shown(version, now);
            EXPECT_EQ(shown, withDefaultDue(version, now)) << qPrintable(now.toString(Qt::ISODate));
        }
    }
    // The loop ended on 2 May, so this first call goes back to 1 May; the second repeats it
    // exactly and must hand out the same version again.
    const Task first = cache.shown(task, days[0]);
    EXPECT_TRUE(cache.shown(task, days[0]).isSameVersion(first));
}

struct MonthDayCase {
    QDate day;
    QList<qint64> monthDays;
    bool expected;
};

TEST(IsMonthDay, TheLastDayOfAMonthMeetsTheNumbersBeyondIt) {
    // A number past the month's end falls on its last day, but only within limits: on 28 February
    // 2026 the numbers 31, 32 and 37 match and 38 does not. In the leap year 2028 the 28th is not
    // the last day, so 31 has to wait for the 29th.
    const MonthDayCase cases[] = {
        {QDate(2026, 3, 31), {31}, true},   {QDate(2026, 4, 30), {31}, true},
        {QDate(2026, 2, 28), {31}, true},   {QDate(2028, 2, 28), {31}, false},
        {QDate(2028, 2, 29), {31}, true},   {QDate(2026, 3, 30), {31}, false},
        {QDate(2026, 2, 28), {32}, true},   {QDate(2026, 12, 31), {32}, true},
        {QDate(2026, 12, 30), {32}, false}, {QDate(2026, 2, 28), {38}, false},
        {QDate(2026, 2, 28), {37}, true},   {QDate(2026, 6, 15), {1, 15}, true},
    };
    for (const MonthDayCase& c : cases) {
        EXPECT_EQ(isMonthDay(at(c.day), c.monthDays), c.expected)
            << qPrintable(c.day.toString(Qt::ISODate));
    }
    // No list at all means no restriction, so the day passes.
    EXPECT_TRUE(isMonthDay(at(QDate(2026, 6, 15)), std::nullopt));
}

TEST(CheckOff, ASeriesMovesOnOneStepAtATime) {
    ListStore store;
    const QDateTime now = at(QDate(2026, 5, 1));
    // The series has no "days", so its steps get no due date; the stored priority is set to show
    // that it is handed on.
    const Task a = ruled({{"series", {"B", "C"}}}).withStoredPriority(3.25);
    store.save({a});

    const QList<Task> first = checkOff(a, store.exists(), store.newId(), now);
    ASSERT_EQ(first.size(), 2);
    const Task& doneA = first[0];
    const Task& b = first[1];
    EXPECT_EQ(doneA.completed(), now.toMSecsSinceEpoch());
    EXPECT_EQ(doneA.next(), b.created());
    EXPECT_EQ(b.name(), "B");
    EXPECT_EQ(b.prev(), a.created());
    EXPECT_EQ(b.due(), std::nullopt);
    EXPECT_EQ(b.storedPriority(), 3.25);
    // Each step takes the first name off the series: B, C leaves C for the new task, and the task
    // called C has no "repeat" field left, so checking it off creates nothing more.
    EXPECT_EQ(b.repeat().series, QStringList{"C"});
    EXPECT_FALSE(b.completed());
    store.save(first);

    const QList<Task> second = checkOff(b, store.exists(), store.newId(), now);
    ASSERT_EQ(second.size(), 2);
    EXPECT_EQ(second[1].name(), "C");
    EXPECT_FALSE(second[1].fields().contains("repeat"));
    store.save(second);

    EXPECT_EQ(checkOff(second[1], store.exists(), store.newId(), now).size(), 1);
}

TEST(CheckOff, AnIntervalAndASeriesMakeBothFollowUps) {
    ListStore store;
    const QDateTime now = at(QDate(2026, 5, 1));
    const Task a =
        ruled({{"days", 7}, {"series", {"B"}}, {"flavour", 1}}, {{"notes", "bring keys"}, {"x", 2}})
            .withDue(at(QDate(2026, 4, 30)));
    const QList<Task> saved = checkOff(a, store.exists(), store.newId(), now);
    ASSERT_EQ(saved.size(), 3);
    // The series step comes before the next occurrence in the result.
    const Task& step = saved[1];
    const Task& occurrence = saved[2];
    EXPECT_EQ(step.name(), "B");
    // The step loses "days" and "series" but keeps a key the rules don't use, so unknown data
    // survives.
    EXPECT_EQ(step.fields()["repeat"], (Json{{"flavour", 1}}));
    // `a` has no stored priority, so the step is given the one computed for the moment of the
    // check-off.
    EXPECT_EQ(step.storedPriority(), a.priorityAt(now));
    EXPECT_EQ(occurrence.name(), "A");
    EXPECT_EQ(occurrence.notes(), "bring keys");
    EXPECT_EQ(occurrence.fields()["x"], 2);
    EXPECT_EQ(occurrence.repeat().series, QStringList{"B"});
    // Seven days from the check-off on 1 May, not from the due date of 30 April, which would give
    // the 7th.
    EXPECT_EQ(fromMillis(*occurrence.due()).date(), QDate(2026, 5, 8));
    EXPECT_EQ(occurrence.prev(), a.created());
    EXPECT_EQ(step.prev(), a.created());
    // Both follow-ups point back to `a`, but `a` has room for one forward link, and the repeating
    // occurrence gets it.
    EXPECT_EQ(saved[0].next(), occurrence.created());
}

TEST(CheckOff, CheckingOffAgainMakesNoSecondFollowUpWhileTheFirstLives) {
    ListStore store;
    const QDateTime now = at(QDate(2026, 5, 1));
    const Task a = ruled({{"days", 1}});
    store.save({a});
    const QList<Task> first = checkOff(a, store.exists(), store.newId(), now);
    ASSERT_EQ(first.size(), 2);
    // Needed before checking off again: `exists` finds the follow-up only once it is in the store.
    store.save(first);

    const Task reopened = uncheck(first[0]);
    EXPECT_FALSE(reopened.completed());
    // Unchecking keeps the forward link. That link, together with `exists`, is what stops a second
    // follow-up.
    EXPECT_EQ(reopened.next(), first[1].created());
    store.save({reopened});
    const QList<Task> again = checkOff(reopened, store.exists(), store.newId(), now);
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(again[0].next(), first[1].created());

    // The link still names the deleted task, but `exists` now denies it, so a new follow-up is
    // made and the link is moved to it.
    store.remove(first[1].created());
    const QList<Task> afterDelete = checkOff(reopened, store.exists(), store.newId(), now);
    ASSERT_EQ(afterDelete.size(), 2);
    EXPECT_NE(afterDelete[1].created(), first[1].created());
    EXPECT_EQ(afterDelete[0].next(), afterDelete[1].created());
}

TEST(CheckOff, ATaskWithoutARuleIsOnlyCompleted) {
    ListStore store;
    const QDateTime now = at(QDate(2026, 5, 1));
    const QList<Task> saved = checkOff(Task(1, "l", "n"), store.exists(), store.newId(), now);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].completed(), now.toMSecsSinceEpoch());
    // `recur` returns just the follow-up, whereas `checkOff` puts the completed task in front and
    // gives two for such a rule.
    EXPECT_EQ(recur(Task(1, "l", "n", std::nullopt, std::nullopt, std::nullopt,
                         {{"repeat", {{"days", 1}}}}),
                    store.newId(), now)
                  .size(),
              1);
}

TEST(HistoryOf, WalksThePrevChainNewestFirst) {
    ListStore store;
    const Task a(1, "l", "A", std::nullopt, 10, std::nullopt, Json::object());
    // Never completed, so it is missing from the history, yet the walk passes through it to reach
    // A.
    const Task b(2, "l", "B", std::nullopt, std::nullopt, std::nullopt, {{"prev", 1}});
    const Task c(3, "l", "C", std::nullopt, 30, std::nullopt, {{"prev", 2}});
    const Task open(4, "l", "D", std::nullopt, std::nullopt, std::nullopt, {{"prev", 3}});
    store.save({a, b, c, open});
    EXPECT_EQ(historyOf(open, store.lookup()), (QList<HistoryEntry>{{30, "C"}, {10, "A"}}));
    EXPECT_EQ(historyOf(c, store.lookup()), (QList<HistoryEntry>{{30, "C"}, {10, "A"}}));
    EXPECT_TRUE(historyOf(Task(9, "l", "alone"), store.lookup()).isEmpty());

    // With B deleted the chain breaks there: A is still stored but can no longer be reached.
    store.remove(2);
    EXPECT_EQ(historyOf(open, store.lookup()), (QList<HistoryEntry>{{30, "C"}}));
}

TEST(HistoryOf, StopsAtALoop) {
    ListStore store;
    const Task a(1, "l", "A", std::nullopt, 10, std::nullopt, {{"prev", 2}});
    const Task b(2, "l", "B", std::nullopt, 20, std::nullopt, {{"prev", 1}});
    store.save({a, b});
    // The order follows the links rather than the completion times, so A at 10 comes before B at
    // 20, and the walk ends when it would return to A.
    EXPECT_EQ(historyOf(a, store.lookup()), (QList<HistoryEntry>{{10, "A"}, {20, "B"}}));
    const Task self(5, "l", "S", std::nullopt, std::nullopt, std::nullopt, {{"prev", 5}});
    EXPECT_TRUE(historyOf(self, store.lookup()).isEmpty());
}

}  // namespace
}  // namespace velmora
