// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "todo/features/offline/sync_puller.h"
#include "todo/features/offline/task_key.h"
#include "todo/features/offline/tests/task_printing.h"
#include "todo/features/preferences/preferences.h"
#include "todo/features/todo_api/todo_changes.h"

namespace velmora {
namespace {

// Tasks made on this device leave `modified` empty; those in a server's answer carry one, such as
// the 5 below.
Task task(const QString& listId, qint64 created, const QString& name,
          std::optional<qint64> modified = std::nullopt) {
    return Task(created, listId, name, modified);
}

// The version is fixed at 7, the number the cursor test expects back from the puller.
TodoChanges changes(QList<Task> tasks, bool full = false, QList<TodoList> lists = {}) {
    return TodoChanges(7, full, "a", std::move(lists), std::move(tasks), {});
}

// A loaded state with one list; the engine's side is recorded.
class SyncPullerTest : public ::testing::Test {
protected:
    void SetUp() override {
        _state.markLoaded();
        _state.putList(TodoList("a", "Home", "owner", 1));
    }

    SyncState _state;
    // Starts well above the ids 1 to 4 used in the tests, so a task that was moved is recognised
    // by its id.
    qint64 _freeId = 100;
    QStringList _lost;
    // Declared last because members are initialised in order: it is given `_state`, and its
    // callbacks use `_freeId` and `_lost`. Notices are dropped.
    SyncPuller _puller{_state,
                       {[this](const QString&) { return _freeId++; }, [](const SyncNotice&) {},
                        [this](const QString& listId) { _lost.append(listId); }}};
};

TEST_F(SyncPullerTest, TheCursorHoldsOnlyForTheHistoryLengthItWasObtainedWith) {
    const int days = Preferences::defaultHistoryDays;
    EXPECT_EQ(_puller.since(days), std::nullopt);
    _puller.merge(changes({}), days);
    EXPECT_EQ(_puller.version(), 7);
    EXPECT_EQ(_puller.since(days), 7);
    // Another length yields no cursor, although version 7 is still held.
    EXPECT_EQ(_puller.since(days + 30), std::nullopt);
}

TEST_F(SyncPullerTest, ATaskMadeElsewhereUnderTheSameIdSettlesOrMovesTheNewOneHere) {
    // Three cases meet the answer: task 1 differs from its namesake, task 2 links to it, and task
    // 3 has the same content.
    _state.add(std::make_shared<TaskRecord>(std::nullopt, task("a", 1, "mine")));
    _state.add(std::make_shared<TaskRecord>(std::nullopt, task("a", 2, "next").withPrev(1)));
    _state.add(std::make_shared<TaskRecord>(std::nullopt, task("a", 3, "same")));

    _puller.merge(changes({task("a", 1, "theirs", 5), task("a", 3, "same", 5)}),
                  Preferences::defaultHistoryDays);

    EXPECT_EQ(_state.task("a", 1), task("a", 1, "theirs", 5));
    // 100 is the first id the callback hands out; id 1 now belongs to the other device's task.
    EXPECT_EQ(_state.task("a", 100)->name(), "mine");
    EXPECT_EQ(_state.task("a", 2)->prev(), 100) << "the link follows the new id";
    EXPECT_EQ(_state.recordAt(taskKey("a", 3)), nullptr) << "the same task needs no sending";
}

TEST_F(SyncPullerTest, AFullAnswerLosesListsItLacksButNotThoseStillToBeMade) {
    _state.putList(TodoList("b", "Work", "owner", 1));
    // "local:x" is missing from the full answer just as "b" is, yet its record must survive the
    // merge.
    _state.add(std::make_shared<TaskRecord>(std::nullopt, task("local:x", 4, "apples")));

    _puller.merge(changes({}, true, {TodoList("a", "Home", "owner", 2)}),
                  Preferences::defaultHistoryDays);

    EXPECT_EQ(_lost, QStringList({"b"}));
    EXPECT_EQ(_state.listIds(), QStringList({"a"}));
    EXPECT_TRUE(_state.hasRecordIn("local:x"));
}

}  // namespace
}  // namespace velmora
