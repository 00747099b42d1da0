// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_list/undo_actions.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include "todo/features/task_list/undo_offer.h"
#include "todo/features/undo/task_undo_provider.h"

namespace velmora {

namespace {

// The platform's keys, and both usual ones for redo wherever the platform names only one.
QList<QKeySequence> redoKeys() {
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const QKeySequence& usual :
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}) {
        // Where the platform binds only Ctrl+Y, this adds Ctrl+Shift+Z, and the other way round,
        // without listing a key twice.
        if (!keys.contains(usual)) {
            keys.append(usual);
        }
    }
    return keys;
}

// The screen owns the action. It is also added to the screen's own actions, since the shortcut
// context is judged by the widgets an action was added to.
QAction* makeAction(QWidget* screen, const char* key, const QList<QKeySequence>& keys) {
    auto* action = new QAction(screen);
    action->setObjectName(QLatin1String(key));
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    action->setEnabled(false);
    screen->addAction(action);
    return action;
}

}  // namespace

UndoActions::UndoActions(ProviderContainer& container, QWidget* screen)
    : QObject(screen),
      _container(container),
      _screen(screen),
      _undo(makeAction(screen, "menu-undo", QKeySequence::keyBindings(QKeySequence::Undo))),
      _redo(makeAction(screen, "menu-redo", redoKeys())) {
    // The stack is read when the action fires, so a trigger after a change of user reaches the new
    // stack.
    connect(_undo, &QAction::triggered, this, [this] { runUndo(_screen, _stack.get(), true); });
    connect(_redo, &QAction::triggered, this, [this] { runUndo(_screen, _stack.get(), false); });
    _subscription = container.listen(taskUndoStackProvider, [this](const auto&) { _useStack(); });
    _useStack();
}

UndoActions::~UndoActions() {
    // Members are destroyed before the QObject base drops its connections, so a signal in between
    // could still reach _update().
    disconnect(_stackChanges);
}

void UndoActions::addTo(QMenu* menu, QAction* before) {
    // Both calls insert directly in front of `before`, which gives the order undo, redo,
    // separator, `before`.
    menu->insertActions(before, {_undo, _redo});
    menu->insertSeparator(before);
}

void UndoActions::_useStack() {
    // Without this a replaced stack that is still alive elsewhere would keep calling _update().
    disconnect(_stackChanges);
    _stack = _container.read(taskUndoStackProvider);
    if (_stack) {
        _stackChanges = connect(_stack.get(), &TaskUndoStack::changed, this, &UndoActions::_update);
    }
    _update();
}

void UndoActions::_update() {
    const bool canUndo = _stack && _stack->canUndo();
    const bool canRedo = _stack && _stack->canRedo();
    _undo->setText(canUndo ? tr("Undo %1").arg(_stack->undoAction()) : tr("Undo"));
    _redo->setText(canRedo ? tr("Redo %1").arg(_stack->redoAction()) : tr("Redo"));
    _undo->setEnabled(canUndo);
    _redo->setEnabled(canRedo);
}

}  // namespace velmora
