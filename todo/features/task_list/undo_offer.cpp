// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_list/undo_offer.h"

#include <QCoroTask>
#include <QWidget>

#include "core/async/detach.h"
#include "core/widgets/snack_bar.h"
#include "todo/features/task_list/task_list_log.h"
#include "todo/features/undo/task_undo_stack.h"

namespace velmora {

namespace {

// Runs undo and redo steps as detached coroutines and shows the text they return in a snack bar.
// One entry point puts a numbered step behind a button, the other starts the latest one at once.
// Both end in this coroutine, which stays silent when the text is empty or the widget is gone by
// then.
QCoro::Task<void> tell(QPointer<QWidget> context, QCoro::Task<QString> taking) {
    const QString message = co_await std::move(taking);
    if (context && !message.isEmpty()) {
        SnackBar::showMessage(context, message);
    }
}

void logFailure(const std::exception& e) {
    qCWarning(lcTaskList) << "An undo failed:" << e.what();
}

}  // namespace

void offerUndo(QWidget* context, QPointer<TaskUndoStack> stack, const QString& text, quint64 step) {
    if (!stack || step == 0) {
        SnackBar::showMessage(context, text);
        return;
    }
    const QPointer<QWidget> where(context);
    SnackBar::showMessage(context, text, QObject::tr("Undo"), [where, stack, step] {
        // The stack may be destroyed while the bar is still showing.
        if (stack) {
            detach(tell(where, stack->undoStep(step)), logFailure);
        }
    });
}

void runUndo(QWidget* context, QPointer<TaskUndoStack> stack, bool undo) {
    if (stack) {
        detach(tell(QPointer<QWidget>(context), undo ? stack->undo() : stack->redo()), logFailure);
    }
}

}  // namespace velmora
