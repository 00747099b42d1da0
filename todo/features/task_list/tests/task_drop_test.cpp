// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_list/task_drop.h"

#include <gtest/gtest.h>

#include "todo/features/model_base/calendar_days.h"
#include "todo/features/task_list/task_rows_model.h"

namespace velmora {
namespace {

// Checks where a dragged task lands and which priorities the drop stores. sampleRows() builds one
// fixed list of headings and tasks, and the row numbers in both tests refer to it. The
// table-driven test runs dropTask() and compares the group and the changed tasks; the last test
// asks dropTarget() for the group alone. Times are reckoned from kNow, so the grouping does not
// depend on the day the tests run.
const QDateTime kNow(QDate(2026, 3, 10), QTime(9, 30));

// `created` doubles as the task's number: it appears in the name and identifies the task in the
// expected results.
Task undated(qint64 created, double priority) {
    return Task(created, QStringLiteral("list"), QStringLiteral("Task %1").arg(created),
                std::nullopt, std::nullopt, priority);
}

// Rows:  0 recentlyCompleted (collapsed)  1 overdue  2 now  3 task-1 (1.2)  4 task-2 (1.6)
//        5 task-3 (1.8)  6 next (collapsed, holds task-5)  7 soon  8 task-4 (dated)
//        9 sometime  10 eventually  11 future  12 underConsideration  13 unavailable  14 task-8
TaskRows sampleRows() {
    // Task 5 gets its group from its priority, 2.5, tasks 4 and 8 from their dates. Task 8 is due
    // in 30 days but available for 2, which puts it under unavailable. Task 9 is completed and
    // stays hidden in the collapsed first group.
    const QList<Task> tasks = {
        undated(1, 1.2),
        undated(2, 1.6),
        undated(3, 1.8),
        undated(4, 1).withDue(addDays(kNow, 3)),
        undated(5, 2.5),
        undated(8, 1).withDue(addDays(kNow, 30)).withAvailableDays(2),
        undated(9, 1).withCompleted(toMillis(kNow)),
    };
    return TaskRows(groupTasks(tasks, kNow), kNow, [](TaskGroup group) {
        return !group.isCompleted() && group != TaskGroup::next;
    });
}

// `to` is the row the task has once it is taken out of its old place. Moving row 3 to 5 shifts
// task-2 and task-3 up to rows 3 and 4, so the task ends up after task-3. `priorities` lists
// created number and new priority of each task to be saved.
struct DropCase {
    const char* name;
    qsizetype from;
    qsizetype to;
    std::optional<TaskGroup> group;  // none: nothing changes
    QList<QPair<qint64, double>> priorities;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const DropCase& c, std::ostream* out) {
    *out << c.name;
}

class TaskDropTest : public ::testing::TestWithParam<DropCase> {};

TEST_P(TaskDropTest, SavesOnlyWhatTheDropChanges) {
    const DropCase& c = GetParam();
    const TaskRows rows = sampleRows();
    const std::optional<TaskDrop> drop = dropTask(rows, c.from, c.to, kNow);
    ASSERT_EQ(drop.has_value(), c.group.has_value());
    if (!drop) {
        return;
    }
    EXPECT_EQ(drop->group, *c.group);
    QList<QPair<qint64, double>> priorities;
    for (const Task& task : drop->changed) {
        // -1 stands for a task without a stored priority; no case expects it, so such a task fails
        // the comparison.
        priorities.append({task.created(), task.storedPriority().value_or(-1)});
    }
    EXPECT_EQ(priorities, c.priorities);
}

// A new priority lies midway between its neighbours: 1.4 between 1.2 and 1.6. At the edge of a
// group the group's bound takes the missing neighbour's part: 1.9 between 1.8 and 2, 2.25 between
// 2 and the hidden task-5 at 2.5, and 4.5 in the empty group between 4 and 5.
const DropCase kDropCases[] = {
    {"AboveTheFirstHeading", 3, 0, std::nullopt, {}},
    {"UnderACompletedHeading", 3, 1, std::nullopt, {}},
    {"IntoUnavailable", 3, 13, std::nullopt, {}},
    {"BelowTheLastUnavailableTask", 3, 14, std::nullopt, {}},
    {"DatedTaskStaysWhereItsDateSaysEvenWhenDropped", 8, 3, std::nullopt, {}},
    {"HeadingIsNoTask", 2, 5, std::nullopt, {}},
    {"BackIntoItsOwnPlace", 4, 4, std::nullopt, {}},
    {"BetweenTwoNeighbours", 5, 4, TaskGroup::now, {{3, 1.4}}},
    {"AfterTheLastTaskOfTheGroup", 3, 5, TaskGroup::now, {{1, 1.9}}},
    {"FirstInAnEmptyGroup", 3, 9, TaskGroup::sometime, {{1, 4.5}}},
    {"UnderACollapsedHeadingGoesFirst", 3, 6, TaskGroup::next, {{1, 2.25}}},
    {"AfterADatedTaskOfAnotherGroup", 3, 8, TaskGroup::soon, {{1, 3.5}}},
};

// GoogleTest accepts only letters, digits and underscores in these names, and each must be unique.
INSTANTIATE_TEST_SUITE_P(Drops, TaskDropTest, ::testing::ValuesIn(kDropCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TaskDropTargetTest, NamesTheGroupOnlyWhereATaskMayLand) {
    const TaskRows rows = sampleRows();
    EXPECT_EQ(dropTarget(rows, 3, 0), std::nullopt);
    EXPECT_EQ(dropTarget(rows, 3, 1), std::nullopt);
    // With row 3 taken out, row 2 is the place right below the overdue heading and above the "now"
    // heading.
    EXPECT_EQ(dropTarget(rows, 3, 2), TaskGroup::overdue);
    EXPECT_EQ(dropTarget(rows, 3, 3), TaskGroup::now);
    EXPECT_EQ(dropTarget(rows, 3, 13), std::nullopt);
    EXPECT_EQ(dropTarget(rows, 3, 15), std::nullopt);  // past the end
    EXPECT_EQ(dropTarget(rows, 0, 3), std::nullopt);   // a heading is dragged
}

}  // namespace
}  // namespace velmora
