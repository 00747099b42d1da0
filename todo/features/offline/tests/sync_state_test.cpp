// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "todo/features/offline/sync_state.h"
#include "todo/features/offline/task_key.h"
#include "todo/features/offline/tests/task_printing.h"

namespace velmora {
namespace {

// Checks how SyncState overlays pending local edits on the lists and tasks the server sent. The
// fixture loads two lists, three server tasks and three edit records: a delete, a rename and a new
// task. Each test then changes that state through server updates, removed records or a dropped
// list, and reads it back through lookups that show either the merged view or the bare records.
// Everything runs in memory, and the fixed time below goes to the calls that need a "now", so
// results do not depend on the clock.
const QDateTime kNow = QDateTime::fromMSecsSinceEpoch(1700000000000);

// The creation number identifies a task within its list, so a test picks it by hand and finds the
// task again with taskKey(listId, created). The list comes first here but second in Task's
// constructor.
Task task(const QString& listId, qint64 created, const QString& name, bool deleted = false) {
    return Task(created, listId, name, std::nullopt, std::nullopt, std::nullopt, Json::object(),
                deleted);
}

QStringList names(const QList<Task>& tasks) {
    QStringList names;
    for (const Task& task : tasks) {
        names.append(task.name());
    }
    return names;
}

QStringList names(const QList<TodoList>& lists) {
    QStringList names;
    for (const TodoList& list : lists) {
        names.append(list.name());
    }
    return names;
}

// Two server lists with tasks, pending edits over them and a new task.
class SyncStateTest : public ::testing::Test {
protected:
    // markLoaded() has to come first: a list put into a state that is not loaded cannot be found
    // afterwards, as the last test shows.
    void SetUp() override {
        _state.markLoaded();
        _state.putList(TodoList("a", "Home", "owner", 1));
        _state.putList(TodoList("b", "Work", "owner", 1));
        for (const Task& server :
             {task("a", 1, "one"), task("a", 2, "two"), task("b", 3, "three")}) {
            _state.putServer(server);
        }
        // A record pairs the server's version with the local one. This one marks task 1 deleted,
        // the next renames task 2, and the third has no server version because task 5 was made
        // here.
        _state.add(std::make_shared<TaskRecord>(task("a", 1, "one"), task("a", 1, "one", true)));
        _state.add(std::make_shared<TaskRecord>(task("a", 2, "two"), task("a", 2, "two, edited")));
        _state.add(std::make_shared<TaskRecord>(std::nullopt, task("a", 5, "new")));
    }

    SyncState _state;
};

TEST_F(SyncStateTest, ListsShowPendingChangesInServerOrderThenNewTasks) {
    EXPECT_EQ(names(_state.tasksFor("a", kNow)), QStringList({"two, edited", "new"}));
    EXPECT_EQ(names(_state.tasksFor("b", kNow)), QStringList({"three"}));
    EXPECT_TRUE(_state.tasksFor("missing", kNow).isEmpty());

    QList<Task> visited;
    _state.forEachTask([&visited](const Task& shown) { visited.append(shown); }, kNow);
    // Across lists, all server tasks come before the new ones, so "three" from list b precedes
    // "new" from list a.
    EXPECT_EQ(names(visited), QStringList({"two, edited", "three", "new"}));
}

TEST_F(SyncStateTest, LooksUpTasksAndRecordsByKeyAndList) {
    EXPECT_EQ(_state.task("a", 1), std::nullopt) << "deleted here, not yet on the server";
    EXPECT_EQ(_state.task("a", 2), task("a", 2, "two, edited"));
    EXPECT_EQ(_state.task("b", 3), task("b", 3, "three"));
    EXPECT_EQ(_state.task("b", 9), std::nullopt);

    ASSERT_NE(_state.recordAt(taskKey("a", 5)), nullptr);
    // Task 3 is held, but only as the server's copy: recordAt() finds pending edits and nothing
    // else.
    EXPECT_EQ(_state.recordAt(taskKey("b", 3)), nullptr);
    EXPECT_TRUE(_state.holds(taskKey("b", 3)));
    EXPECT_TRUE(_state.holds(taskKey("a", 5)));
    // Number 5 exists in list a only; the list is part of the key.
    EXPECT_FALSE(_state.holds(taskKey("b", 5)));
    EXPECT_TRUE(_state.hasRecordIn("a"));
    EXPECT_FALSE(_state.hasRecordIn("b"));
}

TEST_F(SyncStateTest, ADeletedServerTaskIsForgotten) {
    _state.putServer(task("b", 3, "three", true));
    EXPECT_FALSE(_state.holds(taskKey("b", 3)));
    EXPECT_TRUE(_state.tasksFor("b", kNow).isEmpty());
}

// Both records have the key of task 2, so removeRecord() must go by the record it is given. Going
// by key alone would throw away the edit made after the older record was taken.
TEST_F(SyncStateTest, RemovingARecordLeavesANewerOneUnderTheSameKey) {
    const SyncState::RecordPtr older = _state.recordAt(taskKey("a", 2));
    _state.add(std::make_shared<TaskRecord>(task("a", 2, "two"), task("a", 2, "two, again")));
    _state.removeRecord(older);
    EXPECT_EQ(_state.task("a", 2), task("a", 2, "two, again"));

    // With its current record gone, the task shows the server's name again.
    _state.removeRecord(_state.recordAt(taskKey("a", 2)));
    EXPECT_EQ(_state.task("a", 2), task("a", 2, "two"));
}

TEST_F(SyncStateTest, DroppingAListForgetsOnlyItsTasksAndRecords) {
    _state.dropList("a");
    EXPECT_EQ(names(_state.shownLists()), QStringList({"Work"}));
    // Task 2 has a server copy and a record, task 5 only a record; both kinds must go.
    EXPECT_FALSE(_state.holds(taskKey("a", 2)));
    EXPECT_FALSE(_state.holds(taskKey("a", 5)));
    EXPECT_FALSE(_state.hasRecordIn("a"));
    EXPECT_EQ(names(_state.tasksFor("b", kNow)), QStringList({"three"}));
}

TEST_F(SyncStateTest, ListsCreatedHereAreUnmadeUntilTheServerMakesThem) {
    _state.addListRecord(std::make_shared<ListRecord>("local:x", "Groceries", QString("c1")));
    // Unlike "local:x", list b is already known from the server, so this record only changes the
    // name shown.
    _state.addListRecord(std::make_shared<ListRecord>("b", "Office"));
    _state.add(std::make_shared<TaskRecord>(std::nullopt, task("local:x", 7, "apples")));

    EXPECT_TRUE(_state.isUnmade("local:x"));
    EXPECT_FALSE(_state.isUnmade("b")) << "a rename of a list the server has";
    EXPECT_FALSE(_state.isUnmade("a"));
    EXPECT_EQ(names(_state.shownLists()), QStringList({"Home", "Office", "Groceries"}));
    EXPECT_EQ(_state.list("local:x")->name(), "Groceries");
    EXPECT_EQ(_state.list("b")->name(), "Office");
    EXPECT_EQ(_state.list("c"), std::nullopt);

    // Plays through what follows once the server has made the list: its record goes, the server's
    // list arrives under "s-x", listMade() ties the old id to the new one, and the pending task is
    // filed again under the new id.
    _state.removeListRecordAt("local:x");
    _state.putList(TodoList("s-x", "Groceries", "owner", 1));
    _state.listMade("local:x", "s-x");
    _state.removeRecordAt(taskKey("local:x", 7));
    _state.add(std::make_shared<TaskRecord>(std::nullopt, task("s-x", 7, "apples")));

    EXPECT_FALSE(_state.isUnmade("local:x"));
    EXPECT_EQ(_state.currentListId("local:x"), "s-x");
    EXPECT_EQ(_state.currentListId("a"), "a");
    // Callers may still hold the old id, so lookups of lists and tasks by "local:x" must lead to
    // "s-x".
    EXPECT_EQ(_state.list("local:x")->id(), "s-x");
    EXPECT_EQ(names(_state.tasksFor("local:x", kNow)), QStringList({"apples"}));
    EXPECT_EQ(_state.task("local:x", 7), task("s-x", 7, "apples"));
}

// Uses its own state instead of the fixture, whose SetUp() already calls markLoaded().
TEST(SyncState, ShowsNoListsAndKeepsNoneUntilLoaded) {
    SyncState state;
    state.putList(TodoList("a", "Home", "owner", 1));
    EXPECT_FALSE(state.loaded());
    EXPECT_TRUE(state.shownLists().isEmpty());
    EXPECT_EQ(state.list("a"), std::nullopt);
}

}  // namespace
}  // namespace velmora
