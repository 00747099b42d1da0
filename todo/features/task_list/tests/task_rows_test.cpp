// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_list/task_rows.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "core/tests/support/time_zone_scope.h"
#include "todo/features/model_base/calendar_days.h"
#include "todo/features/task_list/task_rows_model.h"

namespace velmora {
namespace {

// Checks how tasks become list rows, and how those rows are described by keys, names and date
// lines, without showing a widget. The helpers build tasks relative to a given time, group them
// and wrap them in TaskRows; the tests load the result into a TaskRowsModel and read it back
// through its roles and rowOfKey(). Which groups are open is decided by a function passed in, and
// it governs which task rows exist at all. The last test bypasses the model and calls the date
// functions directly under several time zones.
const QDateTime kNow(QDate(2026, 3, 10), QTime(9, 30));

// Stands for the state before the user has opened or closed anything: completed groups are closed,
// the others open.
bool defaultExpanded(TaskGroup group) {
    return !group.isCompleted();
}

// The same `now` serves for grouping and for building the rows, so that both agree on what today
// is.
TaskRows rowsOf(const QList<Task>& tasks, const QDateTime& now = kNow,
                const std::function<bool(TaskGroup)>& expanded = defaultExpanded) {
    return TaskRows(groupTasks(tasks, now), now, expanded);
}

Task undated(qint64 created, double priority = kDefaultPriority) {
    return Task(created, QStringLiteral("list"), QStringLiteral("Task %1").arg(created),
                std::nullopt, std::nullopt, priority);
}

// Negative `days` give a due date in the past, so dueIn(1, -1) was due yesterday. The shift is
// made by addDays, on which the time zone test relies.
Task dueIn(qint64 created, int days, const QDateTime& now = kNow) {
    return undated(created).withDue(addDays(now, days));
}

// Counts the other way round from dueIn: 3 means three days before `now`. The completion is stored
// in milliseconds, the due date as a QDateTime.
Task completedAgo(qint64 created, int days, const QDateTime& now = kNow) {
    return undated(created).withCompleted(toMillis(addDays(now, -days)));
}

// Flattens the parts of all rows into one list, so a comparison checks the order of the rows and
// of the parts within each.
QStringList keysOf(const TaskRowsModel& model) {
    QStringList keys;
    for (int row = 0; row < model.rowCount(); ++row) {
        keys.append(model.data(model.index(row), TaskRowsModel::PartKeysRole).toStringList());
    }
    return keys;
}

// Takes the first key of each row, which names the row itself ("group-now", "task-4"). first()
// needs a non-empty list, so each row must have at least that key.
QStringList rowKeysOf(const TaskRowsModel& model) {
    QStringList keys;
    for (int row = 0; row < model.rowCount(); ++row) {
        keys.append(
            model.data(model.index(row), TaskRowsModel::PartKeysRole).toStringList().first());
    }
    return keys;
}

TEST(TaskRowsTest, EmptyListShowsTheEightOpenHeadingsWithAddButtonsWhenWritable) {
    TaskRowsModel model;
    // Watches the model from here on and reports breaches of the item model rules, so it has to be
    // attached before the rows are set.
    QAbstractItemModelTester tester(&model);
    model.setRows(rowsOf({}), true);
    const QStringList groups = {"overdue",  "now",        "next",   "soon",
                                "sometime", "eventually", "future", "underConsideration"};
    // Three keys for each of the eight groups, 24 in all. The completed groups and "unavailable"
    // are absent, as they get a heading only when they hold a task.
    QStringList expected;
    for (const QString& group : groups) {
        expected << "group-" + group << "count-" + group << "add-" + group;
    }
    EXPECT_EQ(keysOf(model), expected);
    for (int row = 0; row < model.rowCount(); ++row) {
        EXPECT_EQ(model.rows().count(row), 0);
    }

    // Setting rows again replaces the old ones. Without the add buttons 16 keys remain.
    model.setRows(rowsOf({}), false);
    expected.clear();
    for (const QString& group : groups) {
        expected << "group-" + group << "count-" + group;
    }
    EXPECT_EQ(keysOf(model), expected);
}

TEST(TaskRowsTest, CompletedGroupsStartCollapsedAndFlippedKeysInvertTheDefault) {
    // One task for each kind of group: 1 was completed today, 2 three days ago, 3 has no date, 4
    // is due today, and 5 is due in 30 days but available only 2 days before that, so it is still
    // unavailable.
    const QList<Task> tasks = {completedAgo(1, 0), completedAgo(2, 3), undated(3),
                               dueIn(4, 0).withAvailableDays(0), dueIn(5, 30).withAvailableDays(2)};
    QSet<QString> flipped;
    // Holds `flipped` by reference, so the keys assigned further down take effect at the next
    // setRows.
    const auto expandedBy = [&flipped](TaskGroup group) {
        return isExpanded(flipped, QStringLiteral("list"), group);
    };
    TaskRowsModel model;
    model.setRows(rowsOf(tasks, kNow, expandedBy), true);
    EXPECT_EQ(rowKeysOf(model),
              QStringList({"group-completedThisWeek", "group-recentlyCompleted", "group-overdue",
                           "group-now", "task-4", "task-3", "group-next", "group-soon",
                           "group-sometime", "group-eventually", "group-future",
                           "group-underConsideration", "group-unavailable", "task-5"}));

    // The set stores departures from the default, not open groups: the first key opens a closed
    // group, the second closes an open one. The third belongs to another list, so "unavailable"
    // keeps showing task-5 here.
    flipped = {groupKey(QStringLiteral("list"), TaskGroup::recentlyCompleted),
               groupKey(QStringLiteral("list"), TaskGroup::now),
               groupKey(QStringLiteral("other"), TaskGroup::unavailable)};
    EXPECT_TRUE(flipped.contains(QStringLiteral("todo:list:recentlyCompleted")));
    model.setRows(rowsOf(tasks, kNow, expandedBy), true);
    EXPECT_EQ(rowKeysOf(model),
              QStringList({"group-completedThisWeek", "group-recentlyCompleted", "task-1",
                           "group-overdue", "group-now", "group-next", "group-soon",
                           "group-sometime", "group-eventually", "group-future",
                           "group-underConsideration", "group-unavailable", "task-5"}));
    // The count is the group's, also while collapsed.
    EXPECT_EQ(model.rows().count(*model.rowOfKey(QStringLiteral("group-now"))), 2);
    EXPECT_EQ(model.rows().openCount(), 2);
}

// The parts come in a fixed order: row, check box, date, notes, repeat, handle. Only an undated,
// open task on a writable list gets the handle.
TEST(TaskRowsTest, TaskRowPartsFollowTheTask) {
    struct Case {
        const char* name;
        Task task;
        bool writable;
        QStringList keys;
        QStringList names;
    };
    RepeatRule weekly;
    weekly.days = 7;
    RepeatRule seriesOnly;
    seriesOnly.series = QStringList{QStringLiteral("Then this")};
    // Keys and names run in parallel, so the entry at one index describes the same part in both:
    // "repeat-7" goes with "Repeats".
    const Case cases[] = {
        {"undated open task on a writable list",
         undated(7),
         true,
         {"task-7", "check-7", "drag-7"},
         {"Task 7", "Mark done: Task 7", "Drag to reorder"}},
        {"undated open task on a read-only list",
         undated(7),
         false,
         {"task-7", "check-7"},
         {"Task 7", "Mark done: Task 7"}},
        {"dated task has no handle",
         dueIn(7, 5),
         true,
         {"task-7", "check-7", "when-7"},
         {"Task 7", "Mark done: Task 7", "Due in 5 days"}},
        {"notes before repeat",
         dueIn(7, 1).withNotes(QStringLiteral("n")).withRepeat(weekly),
         true,
         {"task-7", "check-7", "when-7", "notes-7", "repeat-7"},
         {"Task 7", "Mark done: Task 7", "Due tomorrow", "Notes", "Repeats"}},
        {"series alone still repeats",
         undated(7).withRepeat(seriesOnly),
         true,
         {"task-7", "check-7", "repeat-7", "drag-7"},
         {"Task 7", "Mark done: Task 7", "Repeats", "Drag to reorder"}},
        {"completed task shows its completion, not its due date",
         dueIn(7, 3).withCompleted(toMillis(addDays(kNow, -2))),
         true,
         {"task-7", "check-7", "when-7"},
         {"Task 7", "Mark not done: Task 7", "Completed 2 days ago"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskRowsModel model;
        // Expands all groups, as the completed task would otherwise have no row to look at.
        model.setRows(rowsOf({c.task}, kNow, [](TaskGroup) { return true; }), c.writable);
        const auto row = model.rowOfKey(QStringLiteral("task-7"));
        ASSERT_TRUE(row);
        const QModelIndex index = model.index(*row);
        EXPECT_EQ(model.data(index, TaskRowsModel::PartKeysRole).toStringList(), c.keys);
        EXPECT_EQ(model.data(index, TaskRowsModel::PartNamesRole).toStringList(), c.names);
        // The check box is listed on a read-only list too, so its presence does not tell whether
        // it may be used; canToggle does.
        EXPECT_EQ(model.canToggle(*row), c.writable);
        // The lookup works the other way as well: each part's key leads back to the row that holds
        // it.
        for (const QString& key : c.keys) {
            EXPECT_EQ(model.rowOfKey(key), row) << key.toStdString();
        }
    }
}

// Markup in a name comes out of both roles character for character, neither escaped nor stripped.
// Code that shows it has to treat it as plain text, or the tags would take effect.
TEST(TaskRowsTest, UserTextIsTheDisplayAndAccessibleTextAsTyped) {
    Task task(9, QStringLiteral("list"), QStringLiteral("<img src=x> <b>bold</b>"));
    TaskRowsModel model;
    model.setRows(rowsOf({task}), true);
    const QModelIndex index = model.index(*model.rowOfKey(QStringLiteral("task-9")));
    EXPECT_EQ(model.data(index, Qt::DisplayRole).toString(), task.name());
    EXPECT_EQ(model.data(index, Qt::AccessibleTextRole).toString(), task.name());
}

TEST(TaskRowsTest, HeadingsNameTheirToggleAndAddButton) {
    TaskRowsModel model;
    model.setRows(rowsOf({completedAgo(1, 0), undated(2)}), true);
    // The key must belong to an existing row, since the optional is dereferenced without a check.
    const auto names = [&model](const char* key) {
        return model
            .data(model.index(*model.rowOfKey(QLatin1String(key))), TaskRowsModel::PartNamesRole)
            .toStringList();
    };
    // The toggle is named after what it would do next: an open group offers "Collapse", a closed
    // one "Expand".
    EXPECT_EQ(names("group-now"), QStringList({"Collapse", "1", "Add a task to Now"}));
    EXPECT_EQ(names("group-recentlyCompleted"), QStringList({"Expand", "1"}));
    // The list is writable, yet a completed group gets no add button.
    EXPECT_FALSE(model.rowOfKey(QStringLiteral("add-recentlyCompleted")));
    EXPECT_FALSE(model.rowOfKey(QStringLiteral("task-1")));  // collapsed
    // A known prefix with an id that is no number, and then a word without any prefix: both give
    // no row.
    EXPECT_FALSE(model.rowOfKey(QStringLiteral("check-x")));
    EXPECT_FALSE(model.rowOfKey(QStringLiteral("bogus")));
}

TEST(TaskRowsTest, DateLinesCountCalendarDaysInEveryZone) {
    for (const char* zone : kTestTimeZones) {
        TimeZoneScope scope(zone);
        // Has to follow the change of zone, so that no day worked out under the previous one is
        // reused.
        resetCalendarCache();
        SCOPED_TRACE(zone);
        // The day before a daylight-saving change in New York and Berlin (March), and a late
        // evening, so that a 23-hour day would move a date if hours were counted.
        for (const QDateTime& now : {QDateTime(QDate(2026, 3, 7), QTime(23, 30)),
                                     QDateTime(QDate(2026, 3, 28), QTime(23, 30)),
                                     QDateTime(QDate(2026, 10, 3), QTime(0, 15))}) {
            // Local times, built after the zone was set. Adding a day to 7 March 23:30 in New York
            // crosses a 23-hour day and must still say "Due tomorrow".
            const qint64 today = localDayOf(now);
            EXPECT_EQ(dateLineOf(dueIn(1, 0, now), today), QStringLiteral("Due today"));
            EXPECT_EQ(dateLineOf(dueIn(1, 1, now), today), QStringLiteral("Due tomorrow"));
            EXPECT_EQ(dateLineOf(dueIn(1, 5, now), today), QStringLiteral("Due in 5 days"));
            EXPECT_EQ(dateLineOf(dueIn(1, -1, now), today), QStringLiteral("Due 1 days ago"));
            EXPECT_EQ(dateLineOf(completedAgo(1, 0, now), today),
                      QStringLiteral("Completed today"));
            EXPECT_EQ(dateLineOf(undated(1), today), std::nullopt);
            EXPECT_TRUE(isOverdue(dueIn(1, -1, now), today));
            EXPECT_FALSE(isOverdue(dueIn(1, 0, now), today));
            // Being completed ends being overdue, even though the due date has passed.
            EXPECT_FALSE(isOverdue(dueIn(1, -1, now).withCompleted(toMillis(now)), today));
        }
    }
    // Runs after the last zone scope has ended, so later tests do not start with days of that
    // zone.
    resetCalendarCache();
}

}  // namespace
}  // namespace velmora
