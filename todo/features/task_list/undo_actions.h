// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

#include "core/providers/provider_container.h"

class QAction;
class QMenu;
class QWidget;

namespace velmora {

class TaskUndoStack;

/// "Undo ACTION" and "Redo ACTION" for a screen: the platform's undo and redo keys while the
/// focus is in the screen (a text field keeps them for its own text), and entries for its menu,
/// disabled while there is nothing to undo or redo. They follow the current user's stack.
class UndoActions : public QObject {
    Q_OBJECT

public:
    UndoActions(ProviderContainer& container, QWidget* screen);
    ~UndoActions() override;

    QAction* undoAction() const { return _undo; }
    QAction* redoAction() const { return _redo; }
    /// Puts both entries at the top of `menu`'s `before` entry (at its end when none), with a
    /// separator after them.
    void addTo(QMenu* menu, QAction* before);

private:
    void _useStack();
    void _update();

    ProviderContainer& _container;
    QPointer<QWidget> _screen;
    QAction* _undo;
    QAction* _redo;
    std::shared_ptr<TaskUndoStack> _stack;
    QMetaObject::Connection _stackChanges;
    ProviderSubscription _subscription;
};

}  // namespace velmora
