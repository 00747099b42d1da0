// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include "todo/features/undo/step_reversal.h"

namespace velmora {

class TodoSync;

/// How taking a step back or forward went.
struct StepOutcome {
    enum class Kind {
        /// The step went to the other side (perhaps not whole; then `message` says what stayed).
        done,
        /// Nothing of it could be taken back; the step goes from the stack.
        refused,
        /// The store could not do it now; the stack stays as it was.
        failed,
    };
    Kind kind = Kind::done;
    /// For the user; empty when there is nothing to say.
    QString message;
};

/// One change a user made to tasks, which can be taken back and made again. Each way is a new
/// local edit through the store, which syncs like any other.
class UndoStep {
public:
    /// `action` names the change in the "Undo ACTION" and "Redo ACTION" entries.
    explicit UndoStep(QString action) : _action(std::move(action)) {}
    virtual ~UndoStep() = default;
    UndoStep(const UndoStep&) = delete;
    UndoStep& operator=(const UndoStep&) = delete;

    const QString& action() const { return _action; }
    virtual QCoro::Task<StepOutcome> undo(TodoSync& sync) = 0;
    virtual QCoro::Task<StepOutcome> redo(TodoSync& sync) = 0;

private:
    QString _action;
};

/// Tasks added, edited, checked off, reopened, deleted, reordered, imported or rewritten.
class ChangeStep : public UndoStep {
public:
    ChangeStep(QString action, QList<StepChange> changes);

    const QList<StepChange>& changes() const { return _changes; }
    /// Takes the tasks to `side` right away: the store applies an edit at once.
    StepOutcome takeTo(TodoSync& sync, StepSide side) const;

    QCoro::Task<StepOutcome> undo(TodoSync& sync) override;
    QCoro::Task<StepOutcome> redo(TodoSync& sync) override;

private:
    QList<StepChange> _changes;
};

/// A task moved to another list on the server; taking it back moves it again.
class MoveStep : public UndoStep {
public:
    /// `from` is the task before the move, `to` the moved task as the server answered.
    MoveStep(QString action, const Task& from, const Task& to);

    QCoro::Task<StepOutcome> undo(TodoSync& sync) override;
    QCoro::Task<StepOutcome> redo(TodoSync& sync) override;

private:
    struct Place {
        QString listId;
        qint64 created;
        QString name;
    };
    static QCoro::Task<StepOutcome> _move(TodoSync& sync, Place& from, Place& to, bool undo);

    Place _source;
    Place _target;
};

/// "Could not undo: " (or redo), the task's name in curved double quotes and why.
QString blockedMessage(bool undo, const QString& name, Blocked why);

}  // namespace velmora
