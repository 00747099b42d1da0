// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/undo/task_edits.h"

#include <gtest/gtest.h>

#include "todo/features/offline/tests/sync_devices.h"
#include "todo/features/undo/task_undo_stack.h"

namespace velmora {
namespace {

using testing::Device;

// A guest's device holding an own list and one shared with the user to view only.
class TaskEditsTest : public ::testing::Test {
protected:
    // The snapshot goes into the store before the engine is opened, because the tests read its
    // tasks straight afterwards. The stack comes last, as it needs the engine's address.
    TaskEditsTest() {
        SharedSequence<Task> tasks;
        tasks.append(Task(1, "mine", "Pay rent", 1));
        tasks.append(Task(2, "shared", "Read the minutes", 1));
        awaitTask(_device.store->write(QString::fromLatin1(TodoSync::guestUser),
                                       CacheSnapshot({TodoList("mine", "Mine", "owner", 1),
                                                      TodoList("shared", "Board", "viewer", 1)},
                                                     tasks, {}, {}, QStringLiteral("mine"))));
        _sync = &_device.open(QString::fromLatin1(TodoSync::guestUser));
        _stack = std::make_unique<TaskUndoStack>(_sync);
    }

    // A fresh object for every call is enough, since the recorded steps live in the stack and not
    // here.
    TaskEdits edits() { return TaskEdits(*_sync, _stack.get()); }

    // Declared first so that it is destroyed last: the stack points to an engine that came from
    // this device.
    Device _device;
    TodoSync* _sync = nullptr;
    std::unique_ptr<TaskUndoStack> _stack;
};

// A result of 0 means that no step was recorded, either because the list is view-only or because
// the task is unchanged. A recorded step gives a number other than 0.
TEST_F(TaskEditsTest, OnlyChangesOfWritableListsBecomeSteps) {
    const Task minutes = *_sync->task("shared", 2);
    EXPECT_EQ(edits().edit(minutes.withName("Minutes")), 0u);
    EXPECT_EQ(_stack->count(), 0);

    const Task rent = *_sync->task("mine", 1);
    EXPECT_EQ(edits().edit(rent), 0u) << "a change that changes nothing";
    EXPECT_EQ(_stack->count(), 0);
    EXPECT_NE(edits().checkOff(rent), 0u);
    EXPECT_EQ(_stack->undoAction(), "check-off");
}

// Looks the task up by id 1 after the undo, so a copy under a new id would not pass. The redo then
// has to delete that same task again.
TEST_F(TaskEditsTest, TheGuestGetsADeletedTaskBackUnderItsId) {
    const Task rent = *_sync->task("mine", 1);
    edits().remove(rent);
    ASSERT_FALSE(_sync->task("mine", 1));
    EXPECT_EQ(awaitTask(_stack->undo()), "");
    ASSERT_TRUE(_sync->task("mine", 1));
    EXPECT_EQ(_sync->task("mine", 1)->name(), "Pay rent");
    EXPECT_EQ(awaitTask(_stack->redo()), "");
    EXPECT_FALSE(_sync->task("mine", 1));
}

TEST_F(TaskEditsTest, AStepTheStoreCouldNotTakeBackStaysOnTheStack) {
    const Task rent = *_sync->task("mine", 1);
    // A move that brought the task here; the guest's store refuses to move it back.
    _stack->push(std::make_unique<MoveStep>(TaskEdits::moveAction(),
                                            Task(1, "elsewhere", "Pay rent"), rent));
    // MoveStep puts the prefix in front of the message of the ApiException it caught. The outcome
    // is a failure, so the step stays on the undo side and can be tried again.
    EXPECT_EQ(awaitTask(_stack->undo()), "Could not undo: Sign in to do that.");
    EXPECT_EQ(_stack->count(), 1);
    EXPECT_TRUE(_stack->canUndo());
    EXPECT_FALSE(_stack->canRedo());
    EXPECT_EQ(_stack->undoAction(), "move");
}

}  // namespace
}  // namespace velmora
