// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/undo/undo_step.h"

#include <QCoreApplication>
#include <QPointer>

#include "core/api/api_exception.h"
#include "core/base/errors.h"
#include "todo/features/offline/todo_sync.h"

namespace velmora {

namespace {

// Its tr() gives these texts their translation context, which lupdate can read.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(UndoStep)
};

// Both texts are whole literals inside tr(), so lupdate can find them. Each ends in a space
// because the callers append the rest directly.
QString failurePrefix(bool undo) {
    return undo ? Texts::tr("Could not undo: ") : Texts::tr("Could not redo: ");
}

}  // namespace

// For an undo, the name Rent and a change elsewhere, this gives: Could not undo: “Rent” was
// changed on another device. The reasons begin with a space, as nothing else separates them from
// the closing quote.
QString blockedMessage(bool undo, const QString& name, Blocked why) {
    const QString reason = why == Blocked::deletedElsewhere
                               ? Texts::tr(" was deleted on another device.")
                               : Texts::tr(" was changed on another device.");
    return failurePrefix(undo) + u'“' + name + u'”' + reason;
}

ChangeStep::ChangeStep(QString action, QList<StepChange> changes)
    : UndoStep(std::move(action)), _changes(std::move(changes)) {}

// Undo and redo share this path and differ only in the side. The whole plan is made first, and
// nothing is written until it is known.
StepOutcome ChangeStep::takeTo(TodoSync& sync, StepSide side) const {
    const bool undo = side == StepSide::before;
    // Before loading has finished, a missing task could not be told from a deleted one. Reporting
    // a failure keeps the step on the stack for another try.
    if (!sync.loaded()) {
        return {StepOutcome::Kind::failed, QString()};
    }
    const Reversal reversal =
        reverseStep(_changes, side, [&sync](const QString& listId, qint64 created) {
            // The step keeps the list id from when it was made. The engine maps it to the current
            // one, as a sync may have replaced it.
            return sync.task(sync.currentListId(listId), created);
        });
    const QString message = reversal.blockedName
                                ? blockedMessage(undo, *reversal.blockedName, reversal.blocked)
                                : QString();
    if (!reversal.changesSomething()) {
        // Already where it should be, or held elsewhere in every place this step changed.
        return {reversal.blockedName ? StepOutcome::Kind::refused : StepOutcome::Kind::done,
                message};
    }
    // Restores go before saves. When a repeating check-off is redone, the follow-up is back before
    // the checked-off task that links to it is saved.
    if (!reversal.restores.isEmpty()) {
        sync.restoreTasks(reversal.restores);
    }
    if (!reversal.saves.isEmpty()) {
        sync.save(reversal.saves);
    }
    // Also done when only part could be taken back; the message then names a task that was held
    // up.
    return {StepOutcome::Kind::done, message};
}

QCoro::Task<StepOutcome> ChangeStep::undo(TodoSync& sync) {
    co_return takeTo(sync, StepSide::before);
}

QCoro::Task<StepOutcome> ChangeStep::redo(TodoSync& sync) {
    co_return takeTo(sync, StepSide::after);
}

// Keeps only the list, id and name on each side, not the task's content. A later move therefore
// carries whatever the task holds by then.
MoveStep::MoveStep(QString action, const Task& from, const Task& to)
    : UndoStep(std::move(action)),
      _source{from.listId(), from.created(), from.name()},
      _target{to.listId(), to.created(), to.name()} {}

// The destination is passed by reference because _move writes into it where the task landed. If an
// undo brings the task back under a new id, _source then holds that id and the next redo finds the
// task by it.
QCoro::Task<StepOutcome> MoveStep::undo(TodoSync& sync) {
    co_return co_await _move(sync, _target, _source, true);
}

QCoro::Task<StepOutcome> MoveStep::redo(TodoSync& sync) {
    co_return co_await _move(sync, _source, _target, false);
}

// Moves the task at `from` to the list of `to`; `to` then names the task where it landed.
QCoro::Task<StepOutcome> MoveStep::_move(TodoSync& sync, Place& from, Place& to, bool undo) {
    const std::optional<Task> latest = sync.task(sync.currentListId(from.listId), from.created);
    if (!latest) {
        co_return StepOutcome{StepOutcome::Kind::refused,
                              blockedMessage(undo, from.name, Blocked::deletedElsewhere)};
    }
    QString failure;
    try {
        // `from` and `to` refer to members of this step, so the step has to stay alive until the
        // move has ended.
        const std::optional<Task> moved = co_await sync.moveTask(*latest, to.listId);
        if (moved) {
            to = {moved->listId(), moved->created(), moved->name()};
        }
        co_return StepOutcome{};
    } catch (const ApiException& e) {
        failure = e.message();
    } catch (const TimeoutException&) {
        failure = Texts::tr("the server did not answer.");
    }
    // Neither place was changed on this path, so the same move can be tried again.
    co_return StepOutcome{StepOutcome::Kind::failed, failurePrefix(undo) + failure};
}

}  // namespace velmora
