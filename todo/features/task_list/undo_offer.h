// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QString>

class QWidget;

namespace velmora {

class TaskUndoStack;

/// Shows `text` as a message over `context` with an "Undo" that takes back step `step` while it
/// is still the latest; a plain message when there is no step (0) or no stack.
void offerUndo(QWidget* context, QPointer<TaskUndoStack> stack, const QString& text, quint64 step);

/// Takes back the latest step (or makes the latest undone one again) and shows what the stack
/// has to say over `context`, while it is still there.
void runUndo(QWidget* context, QPointer<TaskUndoStack> stack, bool undo);

}  // namespace velmora
