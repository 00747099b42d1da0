// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/undo/task_undo_stack.h"

#include <exception>

#include "todo/features/offline/todo_sync.h"

namespace velmora {

// One step on Qt's stack. The stack's own undo and redo only move its index: the work is done
// before, by the step, which may have to wait for the server.
class TaskUndoStack::Command : public QUndoCommand {
public:
    Command(std::shared_ptr<UndoStep> step, quint64 number)
        : QUndoCommand(step->action()), _step(std::move(step)), _number(number) {}

    void undo() override {}
    void redo() override {}

    const std::shared_ptr<UndoStep>& step() const { return _step; }
    quint64 number() const { return _number; }

private:
    std::shared_ptr<UndoStep> _step;
    quint64 _number;
};

TaskUndoStack::TaskUndoStack(TodoSync* sync, QObject* parent) : QObject(parent), _sync(sync) {
    _stack.setUndoLimit(limit);
    connect(&_stack, &QUndoStack::indexChanged, this, &TaskUndoStack::changed);
}

TaskUndoStack::~TaskUndoStack() = default;

quint64 TaskUndoStack::push(std::unique_ptr<UndoStep> step) {
    const quint64 number = ++_lastNumber;
    if (_busy) {
        _waiting.push_back(std::move(step));
        _waitingNumbers.push_back(number);
        return number;
    }
    _stack.push(new Command(std::move(step), number));
    return number;
}

bool TaskUndoStack::canUndo() const {
    return !_busy && _stack.canUndo();
}

bool TaskUndoStack::canRedo() const {
    return !_busy && _stack.canRedo();
}

QString TaskUndoStack::undoAction() const {
    return _stack.undoText();
}

QString TaskUndoStack::redoAction() const {
    return _stack.redoText();
}

quint64 TaskUndoStack::topStep() const {
    const Command* command = _commandAt(_stack.index() - 1);
    return command ? command->number() : 0;
}

TaskUndoStack::Command* TaskUndoStack::_commandAt(int index) const {
    if (index < 0 || index >= _stack.count()) {
        return nullptr;
    }
    return static_cast<Command*>(const_cast<QUndoCommand*>(_stack.command(index)));
}

QCoro::Task<QString> TaskUndoStack::undo() {
    return _take(true);
}

QCoro::Task<QString> TaskUndoStack::undoStep(quint64 number) {
    if (number == 0 || topStep() != number) {
        co_return QString();
    }
    co_return co_await _take(true);
}

QCoro::Task<QString> TaskUndoStack::redo() {
    return _take(false);
}

QCoro::Task<QString> TaskUndoStack::_take(bool undo) {
    Command* command = _commandAt(undo ? _stack.index() - 1 : _stack.index());
    if (_busy || !command || !_sync) {
        co_return QString();
    }
    const QPointer<TaskUndoStack> self(this);
    // Held here too: clearing the stack while the store waits must not end the step under it.
    const std::shared_ptr<UndoStep> step = command->step();
    _busy = true;
    emit changed();
    StepOutcome outcome;
    std::exception_ptr error;
    try {
        // Two statements: GCC 12 mishandles a co_await inside a conditional expression.
        if (undo) {
            outcome = co_await step->undo(*_sync);
        } else {
            outcome = co_await step->redo(*_sync);
        }
    } catch (...) {
        // An unforeseen failure leaves the step where it was and the stack usable.
        error = std::current_exception();
        outcome = {StepOutcome::Kind::failed, QString()};
    }
    if (self) {
        _busy = false;
        _settle(command, undo, outcome);
        for (std::size_t i = 0; i < _waiting.size(); ++i) {
            _stack.push(new Command(std::move(_waiting[i]), _waitingNumbers[i]));
        }
        _waiting.clear();
        _waitingNumbers.clear();
        emit changed();
    }
    if (error) {
        std::rethrow_exception(error);
    }
    co_return outcome.message;
}

void TaskUndoStack::_settle(Command* command, bool undo, const StepOutcome& outcome) {
    if (outcome.kind == StepOutcome::Kind::failed) {
        return;
    }
    // Qt's stack deletes a command it finds obsolete when it takes it back or makes it again.
    command->setObsolete(outcome.kind == StepOutcome::Kind::refused);
    undo ? _stack.undo() : _stack.redo();
}

}  // namespace velmora
