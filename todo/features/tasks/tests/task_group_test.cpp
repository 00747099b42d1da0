// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/tasks/task_group.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/base/errors.h"
#include "core/tests/support/time_zone_scope.h"
#include "todo/features/model_base/calendar_days.h"

namespace velmora {
namespace {

// Checks how tasks are sorted into groups, ordered within a group and given new priorities when
// dropped at another place. The helpers build tasks whose due or check-off day is counted from one
// fixed day, and the tests pass the current moment in explicitly. The grouping tests run once per
// time zone, because days are counted on the local calendar. The remaining tests take the
// comparison functions, canDrag and reorder one at a time with small hand-made lists.
QDateTime at(QDate day, QTime time = QTime(8, 30)) {
    return localDateTime(day, time);
}

// With this date, a task due tomorrow lies across Berlin's 23-hour day, so dividing elapsed
// milliseconds by 24 hours would give a different day count than the calendar.
const QDate kToday(2026, 3, 28);  // the day before Berlin's spring change

// The creation number serves as the task's id and as its name suffix. Without a priority the task
// counts as 1.5, which places it in the now group.
Task undated(qint64 created, std::optional<double> priority = std::nullopt) {
    return Task(created, "l", QStringLiteral("t%1").arg(created), std::nullopt, std::nullopt,
                priority);
}

// A negative day count gives an overdue task. The window is widened through nowDays: due in 6 days
// with a window of 7 is still now, due in 7 days is next.
Task dueIn(qint64 created, int days, int nowDays = 1) {
    return undated(created).withDue(at(kToday.addDays(days))).withNowDays(nowDays);
}

// Check-off is put at 23:50, close to midnight, so that a test with an early clock time can tell
// calendar days from 24-hour spans. A negative count lies in the future.
Task completedDaysAgo(qint64 created, int days) {
    return undated(created).withCompleted(
        at(kToday.addDays(-days), QTime(23, 50)).toMSecsSinceEpoch());
}

TEST(TaskGroup, ValuesCarryTheirLabelsLevelsAndAgeBounds) {
    const auto& values = TaskGroup::values();
    ASSERT_EQ(values.size(), 13u);
    EXPECT_EQ(values[0].name(), "completedThisYear");
    EXPECT_EQ(values[0].label(), "Completed earlier this year");
    EXPECT_EQ(values[0].ageDays(), 365);
    EXPECT_EQ(values[0].level(), std::nullopt);
    EXPECT_EQ(values[3].label(), "Recently completed");
    EXPECT_EQ(values[11].name(), "underConsideration");
    EXPECT_EQ(values[11].label(), "Under consideration");
    EXPECT_EQ(values[12].level(), 8);
    for (int level = 0; level <= 7; ++level) {
        EXPECT_EQ(TaskGroup::_open(level).level(), level);
        // The four completed groups take indexes 0 to 3 and have no level, so open level 0 starts
        // at index 4 and level 7, underConsideration, lands on 11.
        EXPECT_EQ(TaskGroup::_open(level).index(), 4 + level);
    }
}

class GroupingInZoneTest : public ::testing::TestWithParam<const char*> {
protected:
    // As a member, the scope is built before the test body runs and lives until the body has
    // ended, so all date arithmetic in between falls under the same zone.
    TimeZoneScope _zone{GetParam()};
};

struct GroupCase {
    Task task;
    // Empty means that the task belongs to no group at all.
    std::optional<TaskGroup> expected;
};

TEST_P(GroupingInZoneTest, EachTaskFallsIntoItsGroup) {
    // With a one-day window the dated rows hit the first day of a group: 3, 7, 15, 31 and 63 days
    // give log2(days + 1) + 1 = 3, 4, 5, 6 and 7. A stored priority below the range falls into
    // overdue, one above it or NaN into underConsideration. The completed rows sit on both sides
    // of the 7, 30 and 365 day bounds, where the bound itself already belongs to the next older
    // group.
    const GroupCase cases[] = {
        {dueIn(1, 0), TaskGroup::now},
        {dueIn(2, 1), TaskGroup::next},
        {dueIn(3, 3), TaskGroup::soon},
        {dueIn(4, -1), TaskGroup::overdue},
        {dueIn(5, 6, 7), TaskGroup::now},
        {dueIn(6, 7, 7), TaskGroup::next},
        {dueIn(7, 7), TaskGroup::sometime},
        {dueIn(8, 15), TaskGroup::eventually},
        {dueIn(9, 31), TaskGroup::future},
        {dueIn(10, 63), TaskGroup::underConsideration},
        {dueIn(11, 10).withAvailableDays(3), TaskGroup::unavailable},
        {dueIn(12, 3).withAvailableDays(3), TaskGroup::soon},
        {undated(13), TaskGroup::now},
        {undated(14, 3.5), TaskGroup::soon},
        {undated(15, -4), TaskGroup::overdue},
        {undated(16, 12), TaskGroup::underConsideration},
        {undated(17, std::numeric_limits<double>::quiet_NaN()), TaskGroup::underConsideration},
        {completedDaysAgo(18, 0), TaskGroup::recentlyCompleted},
        {completedDaysAgo(19, -2), TaskGroup::recentlyCompleted},
        {completedDaysAgo(20, 1), TaskGroup::completedThisWeek},
        {completedDaysAgo(21, 6), TaskGroup::completedThisWeek},
        {completedDaysAgo(22, 7), TaskGroup::completedThisMonth},
        {completedDaysAgo(23, 29), TaskGroup::completedThisMonth},
        {completedDaysAgo(24, 30), TaskGroup::completedThisYear},
        {completedDaysAgo(25, 364), TaskGroup::completedThisYear},
        {completedDaysAgo(26, 365), std::nullopt},
    };
    // At 00:05 a task checked off yesterday at 23:50 is 15 minutes old, yet it has already left
    // recentlyCompleted. The one checked off today at 23:50 is later than now and still counts as
    // recent.
    const QDateTime now = at(kToday, QTime(0, 5));
    for (const GroupCase& c : cases) {
        const auto group = groupOf(c.task, now);
        EXPECT_EQ(group ? group->name() : QString("none"),
                  c.expected ? c.expected->name() : QString("none"))
            << c.task.created();
    }
}

TEST_P(GroupingInZoneTest, GroupTasksSortsEveryGroupAndLeavesOutDeletedAndOldTasks) {
    const QList<Task> tasks = {
        dueIn(5, 0),
        undated(3),
        undated(2),
        undated(4, 1.2),
        completedDaysAgo(9, 0),
        completedDaysAgo(8, 0).withCompleted(1),
        undated(7).withDeleted(),
        completedDaysAgo(6, 400),
        dueIn(1, -3),
        dueIn(10, -1),
    };
    const GroupedTasks grouped = groupTasks(tasks, at(kToday));
    const auto ids = [&grouped](TaskGroup group) {
        QList<qint64> result;
        for (const Task& task : grouped[group]) {
            result.append(task.created());
        }
        return result;
    };
    // Task 5 is due today and has priority 1.0, task 4 has 1.2, and tasks 2 and 3 share the
    // default 1.5, so the lower id goes first.
    EXPECT_EQ(ids(TaskGroup::now), (QList<qint64>{5, 4, 2, 3}));
    // Longer overdue means a smaller priority: three days late gives 1 / 4.01, one day late 1 /
    // 2.01.
    EXPECT_EQ(ids(TaskGroup::overdue), (QList<qint64>{1, 10}));
    EXPECT_EQ(ids(TaskGroup::completedThisYear), QList<qint64>());
    EXPECT_EQ(ids(TaskGroup::recentlyCompleted), (QList<qint64>{9}));
    qsizetype total = 0;
    for (const TaskGroup group : TaskGroup::values()) {
        total += grouped[group].size();
    }
    EXPECT_EQ(total,
              7);  // the deleted task, the year-old one and the one completed in 1970 are gone
}

TEST_P(GroupingInZoneTest, GroupTasksAgreesWithCompareTasksAndKeepsTiesInInputOrder) {
    // Many equal keys: shared priorities (negative ones and NaN among them), shared ids, shared
    // check-off times, and due dates around today.
    const double priorities[] = {-0.0, 0.0, 1.5, 1.2, 3.25, -2.0, 9.0, -3.5, std::nan("")};
    QList<Task> tasks;
    for (int i = 0; i < 300; ++i) {
        // The id and priority cycles meet again after 17 * 9 = 153 steps. Tasks 0 and 153 are both
        // open and undated with equal id and priority, which makes them a real tie.
        Task task = undated(i % 17, priorities[i % 9]);
        if (i % 5 == 1) {
            task = dueIn(i % 17, (i % 23) - 11, 1 + i % 3);
        } else if (i % 5 == 2) {
            task = task.withCompleted(at(kToday.addDays(-(i % 40))).toMSecsSinceEpoch());
        }
        // The name records the input position, since the ids repeat and can't show whether ties
        // kept their order.
        tasks.append(task.withName(QString::number(i)));
    }
    const QDateTime now = at(kToday);
    const GroupedTasks grouped = groupTasks(tasks, now);
    qsizetype total = 0;
    for (const TaskGroup group : TaskGroup::values()) {
        const QList<Task>& list = grouped[group];
        total += list.size();
        for (qsizetype i = 0; i < list.size(); ++i) {
            EXPECT_EQ(groupOf(list[i], now), group) << list[i].name().toStdString();
            if (i == 0) {
                continue;
            }
            // Checking neighbours is enough for the whole list as long as compareTasks is
            // transitive.
            const int order = compareTasks(list[i - 1], list[i], now);
            EXPECT_LE(order, 0) << group.name().toStdString() << " at " << i;
            if (order == 0) {
                EXPECT_LT(list[i - 1].name().toInt(), list[i].name().toInt());
            }
        }
    }
    // No task is deleted and the oldest check-off is 37 days back, so none may be dropped here.
    EXPECT_EQ(total, tasks.size());
}

// The TEST_P bodies above run through this instantiation, once for each zone in the list.
INSTANTIATE_TEST_SUITE_P(Zones, GroupingInZoneTest, ::testing::ValuesIn(kTestTimeZones));

TEST(GroupTasks, AnEmptyListHasEveryGroupEmpty) {
    const GroupedTasks grouped = groupTasks({}, QDateTime::currentDateTime());
    for (const TaskGroup group : TaskGroup::values()) {
        EXPECT_TRUE(grouped[group].isEmpty());
    }
}

TEST(CompareTasks, OrdersByCompletionPriorityAndAge) {
    const QDateTime now = at(kToday);
    // Ids run against the expected order here, so completion has to outrank age: open task 2 comes
    // before completed task 1.
    EXPECT_LT(compareTasks(undated(2), undated(1).withCompleted(5), now), 0);
    EXPECT_LT(compareTasks(undated(2).withCompleted(4), undated(1).withCompleted(5), now), 0);
    EXPECT_LT(compareTasks(undated(1), undated(2), now), 0);
    EXPECT_GT(compareTasks(undated(1, 1.6), undated(2, 1.2), now), 0);
    EXPECT_EQ(compareTasks(undated(1), undated(1), now), 0);
    // Completed tasks ignore priority: only check-off time, then age.
    EXPECT_LT(compareTasks(undated(1, 7).withCompleted(5), undated(2, 1).withCompleted(5), now), 0);
}

// The built-in < finds NaN neither smaller nor larger than any number, which breaks the ordering a
// sort relies on. Here NaN equals itself and follows infinity, and the two zeros are told apart.
TEST(CompareDoubles, IsATotalOrder) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_LT(compareDoubles(-0.0, 0.0), 0);
    EXPECT_GT(compareDoubles(0.0, -0.0), 0);
    EXPECT_EQ(compareDoubles(nan, nan), 0);
    EXPECT_GT(compareDoubles(nan, std::numeric_limits<double>::infinity()), 0);
    EXPECT_LT(compareDoubles(1.0, nan), 0);
    EXPECT_LT(compareDoubles(1.0, 2.0), 0);
}

TEST(CanDrag, OnlyOpenUndatedTasks) {
    const QDateTime now = at(kToday);
    EXPECT_TRUE(canDrag(undated(1), now));
    EXPECT_FALSE(canDrag(dueIn(2, 1), now));
    EXPECT_FALSE(canDrag(completedDaysAgo(3, 0), now));
    EXPECT_FALSE(canDrag(dueIn(4, 10).withAvailableDays(3), now));
}

QList<double> storedPriorities(const QList<Task>& tasks) {
    // A missing priority turns into -1, which can't pass for the expected 1.0.
    QList<double> result;
    for (const Task& task : tasks) {
        result.append(task.storedPriority().value_or(-1));
    }
    return result;
}

TEST(Reorder, PlacesTheTaskBetweenItsNeighbours) {
    const QDateTime now = at(kToday);
    const QList<Task> list = {undated(1, 1.2), undated(9, 4.5), undated(2, 1.6)};
    // The list already shows the moved task at its new index. The result holds just the changed
    // tasks, here with the midpoint (1.2 + 1.6) / 2 = 1.4.
    const QList<Task> changed = reorder(TaskGroup::now, list, 1, now);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0].created(), 9);
    EXPECT_DOUBLE_EQ(*changed[0].storedPriority(), 1.4);
    EXPECT_EQ(changed[0].name(), list[1].name());
}

TEST(Reorder, TheTopOfAnEmptyGroupIsItsMiddle) {
    // The moved task is the list's sole entry, so it has no neighbours and takes the middle of the
    // group's range from 3 to 4.
    const QList<Task> changed = reorder(TaskGroup::soon, {undated(1)}, 0, at(kToday));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_DOUBLE_EQ(*changed[0].storedPriority(), 3.5);
}

TEST(Reorder, EqualNeighboursAreSpreadEvenly) {
    const QList<Task> list = {undated(1), undated(9, 4.5), undated(2), undated(3)};
    const QList<Task> changed = reorder(TaskGroup::now, list, 1, at(kToday));
    ASSERT_EQ(changed.size(), 4);
    // The neighbours all count as 1.5, which leaves no gap between them. The four tasks are
    // therefore spread over the range from 1 to 2 in steps of 1 / 5, keeping their order.
    const QList<double> expected = {1.2, 1.4, 1.6, 1.8};
    for (qsizetype i = 0; i < 4; ++i) {
        EXPECT_EQ(changed[i].created(), list[i].created());
        EXPECT_DOUBLE_EQ(*changed[i].storedPriority(), expected[i]);
    }
}

TEST(Reorder, NoRoomAtAllGivesTheNeighboursPriority) {
    // A dated neighbour with the same priority cannot be moved.
    const QDateTime now = at(kToday);
    const Task dated = dueIn(1, 0);
    // Both neighbours stand at 1.0: one has it stored, the other gets it from being due today.
    // With no value in between, the moved task takes 1.0 and nothing else changes.
    const QList<Task> list = {undated(2, 1.0), undated(9, 1.7), dated};
    const QList<Task> changed = reorder(TaskGroup::now, list, 1, now);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(storedPriorities(changed), QList<double>{1.0});
}

TEST(Reorder, DroppingATaskWhereItAlreadySortsChangesNothing) {
    const QList<Task> list = {undated(1, 1.2), undated(2, 1.4), undated(3, 1.6)};
    EXPECT_TRUE(reorder(TaskGroup::now, list, 1, at(kToday)).isEmpty());
    // 1.4 fits between its neighbours but lies outside the range of next, which starts at 2, so
    // the drop has to write a new priority.
    EXPECT_FALSE(reorder(TaskGroup::next, list, 1, at(kToday)).isEmpty());
}

TEST(Reorder, RefusesGroupsThatTakeNoDrop) {
    EXPECT_THROW(reorder(TaskGroup::unavailable, {undated(1)}, 0, at(kToday)), StateError);
    EXPECT_THROW(reorder(TaskGroup::recentlyCompleted, {undated(1)}, 0, at(kToday)), StateError);
    // Index 3 lies past the end of a list with one task and fails with the same error type as a
    // closed group.
    EXPECT_THROW(reorder(TaskGroup::now, {undated(1)}, 3, at(kToday)), StateError);
}

}  // namespace
}  // namespace velmora
