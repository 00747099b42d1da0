// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/lists_screen/to_do_count.h"

#include <gtest/gtest.h>

#include "core/tests/support/time_zone_scope.h"
#include "todo/features/model_base/calendar_days.h"
#include "todo/features/offline/tests/sync_devices.h"
#include "todo/features/tasks/task_group.h"

namespace velmora {
namespace {

// Checks the quick to-do counts against slower ways of reaching the same number. The first test
// compares them with the full grouping of one task list, at several moments in each test time
// zone. The second puts three filled lists and an empty one into a sync engine, edits them, and
// compares the one-pass count with a count list by list. Both draw on tasksAround, whose eleven
// tasks hold seven that are to do, and the expected totals per list are worked out from that
// seven.
RepeatRule everyThirtyDays() {
    RepeatRule rule;
    rule.days = 30;
    return rule;
}

constexpr qint64 kDay = 86'400'000;

// Tasks around `now`: the kinds the grouping treats differently, each named by what it is.
QList<Task> tasksAround(const QDateTime& now, const QString& listId = "l") {
    const qint64 at = now.toMSecsSinceEpoch();
    qint64 id = 1;
    // Ids restart at 1 on each call of tasksAround, so tasks of different lists share ids and only
    // the list id tells them apart. The braced list below is evaluated from left to right, which
    // keeps the numbering in the written order.
    const auto task = [&](const QString& name, Json fields = Json::object(),
                          std::optional<qint64> completed = std::nullopt,
                          std::optional<double> priority = std::nullopt, bool deleted = false) {
        return Task(id++, listId, name, std::nullopt, completed, priority, std::move(fields),
                    deleted);
    };
    const auto dueIn = [&](int days, std::optional<int> available = std::nullopt) {
        // The window is left out unless one is given, because isToDo hides a task only when it has
        // both a due date and a window. That is why "due in 400" still counts.
        Json fields = {{"due", noonMillisOfDay(localDayOf(now) + days)}};
        if (available) {
            fields["availabledays"] = *available;
        }
        return fields;
    };
    // The tasks due in 3 and in 4 days sit on either side of the limit: 3 > 3 is false, so the
    // first is shown, while 4 > 3 holds the second back.
    return {
        task("undated"),
        task("placed far down", Json::object(), std::nullopt, 42.0),
        task("placed below zero", Json::object(), std::nullopt, -3.0),
        task("overdue", dueIn(-5)),
        task("due today", dueIn(0, 0)),
        task("due in 3, shown from 3 days before", dueIn(3, 3)),
        task("due in 4, shown from 3 days before", dueIn(4, 3)),
        task("due in 400", dueIn(400)),
        task("completed today", Json::object(), at),
        task("completed long ago", Json::object(), at - 500 * kDay),
        task("deleted", Json::object(), std::nullopt, std::nullopt, true),
    };
}

TEST(ToDoCountTest, CountsTheOpenGroupsButUnavailableInEveryZone) {
    // Days on which a clock changes, and one ordinary day.
    const QDateTime moments[] = {
        QDateTime(QDate(2024, 3, 10), QTime(1, 30)),   // New York springs forward
        QDateTime(QDate(2024, 3, 31), QTime(23, 59)),  // Berlin after its change
        QDateTime(QDate(2024, 4, 7), QTime(1, 45)),    // Lord Howe turns back half an hour
        QDateTime(QDate(2024, 7, 1), QTime(12, 0)),
    };
    for (const char* zone : kTestTimeZones) {
        TimeZoneScope scope(zone);
        resetCalendarCache();
        for (QDateTime moment : moments) {
            // The array was filled before this zone took effect, so the same wall clock time is
            // read again here to give the instant it means in the current zone.
            moment = QDateTime(moment.date(), moment.time());  // local in this zone
            SCOPED_TRACE(std::string(zone) + " " + moment.toString(Qt::ISODate).toStdString());
            const QList<Task> tasks = tasksAround(moment);
            const GroupedTasks groups = groupTasks(tasks, moment);
            // The reference number comes from the grouping itself, with the completed groups and
            // the unavailable one left out.
            qsizetype open = 0;
            for (const TaskGroup group : TaskGroup::values()) {
                if (!group.isCompleted() && group != TaskGroup::unavailable) {
                    open += groups[group].size();
                }
            }
            const qint64 today = localDayOf(moment);
            EXPECT_EQ(toDoCount(tasks, today), open);
            QStringList toDo;
            for (const Task& task : tasks) {
                if (isToDo(task, today)) {
                    toDo.append(task.name());
                }
            }
            // Comparing names as well as the number catches two mistakes that cancel out, such as
            // one task wrongly counted and another wrongly missed.
            EXPECT_EQ(toDo, QStringList({"undated", "placed far down", "placed below zero",
                                         "overdue", "due today",
                                         "due in 3, shown from 3 days before", "due in 400"}));
        }
    }
    // The last zone's scope has ended by now, so its conversions are dropped before another test
    // runs on this thread.
    resetCalendarCache();
}

// The one-pass count of every list agrees with counting each list's tasks as the list page
// shows them: pending edits, new and deleted tasks, and repeating tasks with their next date.
TEST(ToDoCountTest, EveryListAtOnceMatchesEachListAlone) {
    testing::Device device;
    const QDateTime now = QDateTime::currentDateTime();
    QList<TodoList> lists;
    SharedSequence<Task> tasks;
    for (const char* id : {"a", "b", "c"}) {
        lists.append(TodoList(id, QStringLiteral("List ") + id, "owner", 1));
        for (const Task& task : tasksAround(now, id)) {
            tasks.append(task);
        }
    }
    lists.append(TodoList("empty", "Nothing here", "owner", 1));
    awaitTask(device.store->write("guest", CacheSnapshot(lists, tasks, {}, {}, QString("a"))));
    TodoSync& engine = device.open("guest");
    ASSERT_EQ(engine.lists().size(), 4);

    // The six expected for this list below relies on this first task having counted as to do
    // before it is completed.
    const Task undated = engine.tasksFor("a").first();
    engine.save({undated.withCompleted(now.toMSecsSinceEpoch())});
    engine.deleteTask(engine.tasksFor("b").first());
    engine.save(
        {engine.newTask("c").withName("new"), engine.newTask("c").withName("gone").withDeleted()});
    // Undated, repeating a month after completion and shown 3 days before: not yet available.
    engine.save({engine.newTask("c")
                     .withName("monthly")
                     .withRepeat(everyThirtyDays())
                     .withAvailableDays(3)});
    // Makes sure the comparison really runs over edits that are still pending.
    ASSERT_GT(engine.pendingCount(), 0);

    const qint64 today = localDayOf(now);
    const QHash<QString, qsizetype> counts = toDoCounts(engine, today);
    for (const TodoList& list : engine.lists()) {
        SCOPED_TRACE(list.id().toStdString());
        // A missing key reads as 0 here, so the empty list passes with 0 on both sides.
        EXPECT_EQ(counts.value(list.id()), toDoCount(engine.tasksFor(list.id()), today));
    }
    // Seven to begin with, less the one completed above. List "b" reaches the same six through its
    // deleted task.
    EXPECT_EQ(counts.value("a"), 6);
    EXPECT_EQ(counts.value("b"), 6);
    // Seven plus "new" makes eight. "gone" is deleted and "monthly" is not yet available, so
    // neither adds to it.
    EXPECT_EQ(counts.value("c"), 8);
    // Asks for the key itself, since value() could not tell a missing entry from a stored zero.
    EXPECT_FALSE(counts.contains("empty"));
}

}  // namespace
}  // namespace velmora
