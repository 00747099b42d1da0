// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/undo/task_undo_stack.h"

#include <gtest/gtest.h>

#include <qcorotimer.h>
#include <QTimer>

#include "core/base/errors.h"
#include "todo/features/offline/tests/sync_devices.h"

namespace velmora {
namespace {

using testing::Device;

// A step whose every undo and redo ends as scripted, after `waitMs` on the event loop.
class ScriptedStep : public UndoStep {
public:
    // `throws` wins over the other two settings, since _end looks at it before waiting or
    // reporting an outcome.
    ScriptedStep(QString action, StepOutcome::Kind kind, int waitMs = 0, bool throws = false)
        : UndoStep(std::move(action)), _kind(kind), _waitMs(waitMs), _throws(throws) {}

    QCoro::Task<StepOutcome> undo(TodoSync&) override { return _end(QStringLiteral("undone")); }
    QCoro::Task<StepOutcome> redo(TodoSync&) override { return _end(QStringLiteral("redone")); }

private:
    // Takes the text by value, so the coroutine has its own copy while it is suspended.
    QCoro::Task<StepOutcome> _end(QString what) {
        if (_throws) {
            // Thrown inside a coroutine, so it reaches the caller when the returned task is
            // awaited and not when undo() or redo() is called.
            throw StateError(QStringLiteral("the store is gone"));
        }
        if (_waitMs > 0) {
            // The timer lives in the coroutine's frame and so lasts through the wait.
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(_waitMs);
            co_await timer;
        }
        // A finished step reports no text. The other outcomes report "undone" or "redone", which
        // shows the tests which direction ran.
        co_return StepOutcome{_kind, _kind == StepOutcome::Kind::done ? QString() : what};
    }

    StepOutcome::Kind _kind;
    int _waitMs;
    bool _throws;
};

std::unique_ptr<UndoStep> step(const char* action, StepOutcome::Kind kind = StepOutcome::Kind::done,
                               int waitMs = 0) {
    return std::make_unique<ScriptedStep>(QString::fromLatin1(action), kind, waitMs);
}

class TaskUndoStackTest : public ::testing::Test {
protected:
    TaskUndoStackTest() : _stack(&_device.open("guest")) {}

    // Must come before the stack, whose constructor argument is the engine this device opens.
    Device _device;
    TaskUndoStack _stack;
};

TEST_F(TaskUndoStackTest, UndoAndRedoWalkTheStepsAndNameThem) {
    EXPECT_FALSE(_stack.canUndo());
    EXPECT_EQ(_stack.undoAction(), "");
    _stack.push(step("add task"));
    _stack.push(step("check-off"));
    EXPECT_EQ(_stack.undoAction(), "check-off");

    EXPECT_EQ(awaitTask(_stack.undo()), "");
    EXPECT_EQ(_stack.undoAction(), "add task");
    EXPECT_EQ(_stack.redoAction(), "check-off");
    EXPECT_TRUE(_stack.canRedo());

    EXPECT_EQ(awaitTask(_stack.redo()), "");
    EXPECT_FALSE(_stack.canRedo());
    awaitTask(_stack.undo());
    // A new step ends what could be redone.
    _stack.push(step("delete"));
    EXPECT_FALSE(_stack.canRedo());
    // The two are "add task" and "delete". The check-off had been undone and went away when the
    // new step was pushed.
    EXPECT_EQ(_stack.count(), 2);
}

TEST_F(TaskUndoStackTest, KeepsTheLatestHundredSteps) {
    // Five pushes more than the stack may hold. The steps are all alike, so this checks the size
    // and not which ones were dropped.
    for (int i = 0; i < TaskUndoStack::limit + 5; ++i) {
        _stack.push(step("edit"));
    }
    EXPECT_EQ(_stack.count(), TaskUndoStack::limit);
}

// The two outcomes differ in what happens to the step. The failed move stays on top and the count
// stays 2. The refused edit, pushed as the third step, is dropped, which brings the count back to
// 2 with the move on top again. Neither can be redone.
TEST_F(TaskUndoStackTest, AStepThatFailedStaysAndOneRefusedGoes) {
    _stack.push(step("add task"));
    _stack.push(step("move", StepOutcome::Kind::failed));
    EXPECT_EQ(awaitTask(_stack.undo()), "undone");
    EXPECT_EQ(_stack.undoAction(), "move");
    EXPECT_EQ(_stack.count(), 2);
    EXPECT_FALSE(_stack.canRedo());

    _stack.push(step("edit", StepOutcome::Kind::refused));
    EXPECT_EQ(awaitTask(_stack.undo()), "undone");
    EXPECT_EQ(_stack.count(), 2);
    EXPECT_EQ(_stack.undoAction(), "move");
    EXPECT_FALSE(_stack.canRedo());
}

TEST_F(TaskUndoStackTest, AStepThatThrowsStaysAndTheStackStaysUsable) {
    _stack.push(step("add task"));
    _stack.push(
        std::make_unique<ScriptedStep>(QStringLiteral("move"), StepOutcome::Kind::done, 0, true));
    EXPECT_THROW(awaitTask(_stack.undo()), StateError);
    // The busy mark has to be cleared on the way out of an exception too, or the stack would take
    // no further undo.
    EXPECT_FALSE(_stack.busy());
    EXPECT_TRUE(_stack.canUndo());
    EXPECT_EQ(_stack.undoAction(), "move");
    EXPECT_EQ(_stack.count(), 2);
}

TEST_F(TaskUndoStackTest, AnUndoMeantForOneStepDoesNothingOnceAnotherFollowed) {
    // push() returns a number for the step, and undoStep() acts only while that number is on top.
    // The first call below names a step that is already covered and changes nothing.
    const quint64 checkOff = _stack.push(step("check-off"));
    const quint64 edit = _stack.push(step("edit"));
    EXPECT_EQ(_stack.topStep(), edit);
    awaitTask(_stack.undoStep(checkOff));
    EXPECT_EQ(_stack.undoAction(), "edit");
    awaitTask(_stack.undoStep(edit));
    EXPECT_EQ(_stack.undoAction(), "check-off");
}

// While the move is being undone it is not counted, so "add task" and the new "edit" make 2. Had
// no step followed, the move could be redone once its undo ended; because "edit" came in between,
// it is dropped instead.
TEST_F(TaskUndoStackTest, StepsMadeWhileAnUndoWaitsFollowIt) {
    _stack.push(step("add task"));
    _stack.push(step("move", StepOutcome::Kind::done, 50));
    bool done = false;
    // Named: the coroutine reads its captures through the lambda, which must outlive it.
    auto undoing = [&]() -> QCoro::Task<> {
        co_await _stack.undo();
        done = true;
    };
    // The coroutine runs at once up to its first wait, so the stack is already busy on the next
    // line.
    auto undo = undoing();
    EXPECT_TRUE(_stack.busy());
    EXPECT_FALSE(_stack.canUndo());
    // A second undo while the first waits is not taken.
    EXPECT_EQ(awaitTask(_stack.undo()), "");
    _stack.push(step("edit"));
    EXPECT_EQ(_stack.count(), 2);
    // Runs the event loop so that the step's 50 ms timer can fire; 5000 ms is only the upper
    // limit.
    ASSERT_TRUE(waitUntil([&] { return done; }, 5000));
    EXPECT_EQ(_stack.undoAction(), "edit");
    EXPECT_EQ(_stack.count(), 2);
    EXPECT_FALSE(_stack.canRedo());
    awaitTask(_stack.undo());
    EXPECT_EQ(_stack.undoAction(), "add task");
}

}  // namespace
}  // namespace velmora
