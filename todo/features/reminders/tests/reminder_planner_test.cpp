// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/reminders/reminder_planner.h"

#include <gtest/gtest.h>

#include "core/tests/support/time_zone_scope.h"
#include "todo/features/model_base/calendar_days.h"

namespace velmora {
namespace {

QDateTime at(QDate day, QTime time) {
    return localDateTime(day, time);
}

const QDate kToday(2026, 3,
                   26);  // two days before Berlin's spring change, a week before Lord Howe's

// Noon lies far from midnight and from the early hours when clocks change, so the due day stays
// `day` in each zone.
Task dueOn(qint64 created, const QString& name, QDate day) {
    return Task(created, "l", name).withDue(at(day, QTime(12, 0)));
}

class ReminderPlannerTest : public ::testing::TestWithParam<const char*> {
protected:
    TimeZoneScope _zone{GetParam()};
};

TEST_P(ReminderPlannerTest, TheNextReminderIsStrictlyAfterNow) {
    // Times are integers of the form hhmm: 900 is 09:00, 730 is 07:30 and 0 is midnight.
    EXPECT_EQ(nextReminderTime(at(kToday, QTime(8, 59)), 900), at(kToday, QTime(9, 0)));
    EXPECT_EQ(nextReminderTime(at(kToday, QTime(9, 0)), 900), at(kToday.addDays(1), QTime(9, 0)));
    EXPECT_EQ(nextReminderTime(at(kToday, QTime(9, 1)), 900), at(kToday.addDays(1), QTime(9, 0)));
    EXPECT_EQ(nextReminderTime(at(kToday, QTime(23, 58)), 2359), at(kToday, QTime(23, 59)));
    EXPECT_EQ(nextReminderTime(at(kToday, QTime(0, 0, 1)), 0), at(kToday.addDays(1), QTime(0, 0)));
    // Only the day is taken from the first argument, so the result may lie before it: 17:00 with
    // 730 gives 07:30 that morning.
    EXPECT_EQ(reminderTimeOn(at(kToday, QTime(17, 0)), 730), at(kToday, QTime(7, 30)));
}

TEST_P(ReminderPlannerTest, PlansEachDayAtTheTimeAcrossDaylightSavingChanges) {
    const QList<Task> tasks = {Task(1, "l", "Undated stays in now")};
    for (const int hhmm : {0, 900, 2359}) {
        const QList<Reminder> plan = planReminders(tasks, at(kToday, QTime(23, 59, 30)), hhmm);
        // The undated task is due now on each day, so no day is left out of the plan.
        ASSERT_EQ(plan.size(), 14);
        for (int i = 0; i < 14; ++i) {
            const QDate day = kToday.addDays(i + 1);  // 23:59 has passed too
            EXPECT_EQ(plan[i].at.date(), day);
            // 2359 splits into 23 and 59. Stepping by 24 hours would fail here: once clocks have
            // gone forward an hour, 09:00 would turn into 10:00.
            EXPECT_EQ(plan[i].at.time(), QTime(hhmm / 100, hhmm % 100));
            EXPECT_EQ(plan[i].title, "Velmora: 1 task to do");
            EXPECT_EQ(plan[i].body, "Now\n  - Undated stays in now");
        }
    }
}

TEST_P(ReminderPlannerTest, TasksMoveFromNowToOverdueAsTheDaysPass) {
    const QList<Task> tasks = {dueOn(1, "In five days", kToday.addDays(5)),
                               dueOn(2, "Far off", kToday.addDays(20))};
    const QList<Reminder> plan = planReminders(tasks, at(kToday, QTime(10, 0)), 900);
    // Days without a due task give no entry at all, so index 0 is day 5, not day 1.
    ASSERT_EQ(plan.size(), 10);  // days 5 to 14: from its due day to the end of the plan
    EXPECT_EQ(plan[0].at, at(kToday.addDays(5), QTime(9, 0)));
    EXPECT_EQ(plan[0].body, "Now\n  - In five days");
    EXPECT_EQ(plan[1].body, "Overdue\n  - In five days");
    EXPECT_EQ(plan[1].title, "Velmora: 1 task to do");
}

// The plan reads each task once, so it must list what grouping gives on each of its days: ties
// of priority and of id keep the input order, and tasks move between groups across the changes.
TEST_P(ReminderPlannerTest, ThePlanListsWhatEachDayGroupsTo) {
    QList<Task> tasks;
    for (int i = 0; i < 90; ++i) {
        // Ninety tasks share the seven ids 100 to 106, which forces the ties.
        Task task(100 + i % 7, "l", QStringLiteral("Task %1").arg(i));
        if (i % 2 == 0) {
            task = std::move(task)
                       .withDue(at(kToday.addDays(i % 23 - 8), QTime(12, 0)))
                       .withNowDays(1 + i % 4)
                       .withAvailableDays(i % 5 == 0 ? Json(i % 3) : Json());
        } else {
            // Only odd `i` comes here, so the priority is 1.0 or 2.0: `i` = 1 gives 0.5 + 0.5, `i`
            // = 3 gives 0.5 + 1.5.
            task = std::move(task).withStoredPriority(0.5 + (i % 4) * 0.5);
        }
        if (i % 9 == 0) {
            task = std::move(task).withCompleted(at(kToday, QTime(8, 0)).toMSecsSinceEpoch());
        }
        if (i % 11 == 0) {
            task = std::move(task).withDeleted();
        }
        tasks.append(task);
    }
    const QDateTime now = at(kToday, QTime(10, 0));
    const QDateTime first = nextReminderTime(now, 900);
    QList<Reminder> expected;
    for (int i = 0; i < kReminderPlanDays; ++i) {
        // The slow way, grouping all tasks anew for each day, is the reference for the plan.
        if (auto reminder = reminderFor(tasks, addDays(first, i))) {
            expected.append(*reminder);
        }
    }
    // Without a reminder on each day, gaps in both lists could hide a difference.
    ASSERT_EQ(expected.size(), kReminderPlanDays);
    const QList<Reminder> plan = planReminders(tasks, now, 900);
    ASSERT_EQ(plan.size(), expected.size());
    for (qsizetype i = 0; i < plan.size(); ++i) {
        EXPECT_EQ(plan[i].at, expected[i].at);
        EXPECT_EQ(plan[i].title, expected[i].title);
        EXPECT_EQ(plan[i].body, expected[i].body) << qPrintable(plan[i].at.toString());
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, ReminderPlannerTest, ::testing::ValuesIn(kTestTimeZones));

TEST(ReminderFor, ListsTenTasksPerGroupAndCountsThemAll) {
    QList<Task> tasks;
    for (int i = 0; i < 12; ++i) {
        tasks.append(Task(100 + i, "l", QStringLiteral("Now %1").arg(i)));
    }
    tasks.append(dueOn(1, "Late", kToday.addDays(-2)));
    tasks.append(Task(2, "l", "Done").withCompleted(5));
    tasks.append(Task(3, "l", "Deleted").withDeleted());
    const auto reminder = reminderFor(tasks, at(kToday, QTime(9, 0)));
    ASSERT_TRUE(reminder);
    // Twelve now and one late make 13; the completed and the deleted task are not counted.
    EXPECT_EQ(reminder->title, "Velmora: 13 tasks to do");
    QString expected = "Overdue\n  - Late\n\nNow";
    for (int i = 0; i < 10; ++i) {
        expected += QStringLiteral("\n  - Now %1").arg(i);
    }
    // Twelve less the ten listed leaves 2. The limit holds per group, so the late task takes no
    // place from these.
    expected += "\n  and 2 more";
    EXPECT_EQ(reminder->body, expected);
}

TEST(ReminderFor, ExactlyTenTasksHaveNoMoreLineAndNothingDueGivesNone) {
    QList<Task> ten;
    for (int i = 0; i < 10; ++i) {
        ten.append(Task(100 + i, "l", QStringLiteral("T%1").arg(i)));
    }
    const auto reminder = reminderFor(ten, at(kToday, QTime(9, 0)));
    ASSERT_TRUE(reminder);
    EXPECT_FALSE(reminder->body.contains("more"));
    EXPECT_FALSE(reminderFor({dueOn(1, "Later", kToday.addDays(20))}, at(kToday, QTime(9, 0))));
    EXPECT_FALSE(reminderFor({}, at(kToday, QTime(9, 0))));
}

}  // namespace
}  // namespace velmora
