// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

#include "todo/features/task_list/row_part.h"

namespace velmora {

class TaskListView;

/// Makes assistive tools ask `TaskListAccessible` about every `TaskListView`; safe to call
/// more than once.
void installTaskListAccessibility();

/// The task list as assistive tools see it: a list whose children are its rows. A task row is a
/// list item named by the task, described by its date line, with its painted parts as children
/// (check box, date line, notes and repeat buttons, drag handle); a heading row holds its
/// expand button, count and add button. Row and part interfaces are made on demand and
/// dropped when the rows are rebuilt.
class TaskListAccessible : public QAccessibleWidget {
public:
    explicit TaskListAccessible(TaskListView* view);
    ~TaskListAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

private:
    TaskListView* _view() const;
    void _dropStaleRows() const;

    mutable QHash<int, QAccessible::Id> _rows;
    mutable int _generation = -1;
};

/// One row of the task list, for assistive tools.
class TaskRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TaskRowAccessible(TaskListView* view, int row);
    ~TaskRowAccessible() override;

    int row() const { return _row; }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString& name) const override;

private:
    QList<RowPart> _parts() const;

    QPointer<TaskListView> _viewGuard;
    int _row;
    int _generation;
    mutable QHash<int, QAccessible::Id> _children;
};

/// One painted part of a row (check box, date line, button, handle, count), for assistive
/// tools. A heading's `RowPart::row` stands for its expand button.
class RowPartAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    RowPartAccessible(TaskListView* view, int row, RowPart part);

    RowPart part() const { return _part; }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<TaskListView> _viewGuard;
    int _row;
    RowPart _part;
    int _generation;
};

}  // namespace velmora
