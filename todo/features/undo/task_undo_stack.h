// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUndoStack>
#include <memory>
#include <vector>

#include "todo/features/undo/undo_step.h"

namespace velmora {

class TodoSync;

/// The undo and redo steps of one user (or the guest), on Qt's undo stack: kept while the user
/// switches lists, at most `limit` of them. Taking a step back may wait (a move asks the server),
/// so undo and redo run one at a time and the stack moves only once the store has done it: a
/// step the store could not take back stays where it was, one that nothing of could be taken
/// back leaves the stack.
class TaskUndoStack : public QObject {
    Q_OBJECT

public:
    static constexpr int limit = 100;

    explicit TaskUndoStack(TodoSync* sync, QObject* parent = nullptr);
    ~TaskUndoStack() override;

    /// Adds a step the user just made; gives its number, for an "Undo" that means this step
    /// alone. Steps that could be redone go.
    quint64 push(std::unique_ptr<UndoStep> step);

    bool canUndo() const;
    bool canRedo() const;
    /// The action of the step `undo` would take back, or empty.
    QString undoAction() const;
    QString redoAction() const;
    /// An undo or redo is under way.
    bool busy() const { return _busy; }
    int count() const { return _stack.count(); }
    /// The number of the step `undo` would take back, 0 when none.
    quint64 topStep() const;

    /// Takes the latest step back; gives what to tell the user, or empty.
    QCoro::Task<QString> undo();
    /// `undo`, only while step `number` is still the latest.
    QCoro::Task<QString> undoStep(quint64 number);
    /// Makes the latest undone step again.
    QCoro::Task<QString> redo();

signals:
    /// What undo and redo offer changed.
    void changed();

private:
    class Command;
    Command* _commandAt(int index) const;
    QCoro::Task<QString> _take(bool undo);
    void _settle(Command* command, bool undo, const StepOutcome& outcome);

    QPointer<TodoSync> _sync;
    QUndoStack _stack;
    bool _busy = false;
    quint64 _lastNumber = 0;
    // Steps made while an undo or redo waited: they join once it has settled.
    std::vector<std::unique_ptr<UndoStep>> _waiting;
    std::vector<quint64> _waitingNumbers;
};

}  // namespace velmora
