// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <optional>

#include "todo/features/task_list/row_part.h"
#include "todo/features/task_list/task_rows.h"

namespace velmora {

/// The date line of a task row: "Completed " or "Due " and the days away from `today`; none for
/// an open task without a due date.
std::optional<QString> dateLineOf(const Task& task, qint64 today);

/// Whether the date line shows in the error colour: open and due before today.
bool isOverdue(const Task& task, qint64 today);

/// The task list as an item model: one item per row of the sequence, headings and tasks. The
/// painted parts of each row are reachable through roles: their keys and accessible names.
class TaskRowsModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        /// QStringList: the keys of the row's parts, the row's own key first.
        PartKeysRole = Qt::UserRole + 1,
        /// QStringList: the accessible name of each part, in the order of the keys.
        PartNamesRole,
    };

    explicit TaskRowsModel(QObject* parent = nullptr);

    /// Shows new rows (a reset). `writable`: the list may be changed, so rows get their check
    /// boxes, handles and add buttons.
    void setRows(TaskRows rows, bool writable);
    const TaskRows& rows() const { return _rows; }
    bool writable() const { return _writable; }

    /// Whether the row's check box is enabled.
    bool canToggle(int row) const;
    /// Whether the row has a drag handle: a writable list and a task that may be dragged.
    bool hasHandle(int row) const;
    /// Whether a heading row has an add button: a writable list and a group that takes tasks.
    bool hasAdd(int row) const;
    /// Whether the row shows the part at all.
    bool hasPart(int row, RowPart part) const;

    /// The row that holds the part with this key; none when no row shown has it.
    std::optional<int> rowOfKey(const QString& key) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QStringList _partKeys(int row) const;
    QStringList _partNames(int row) const;
    QString _accessibleText(int row) const;

    TaskRows _rows;
    bool _writable = false;
};

/// The accessible name of a heading's expand icon: "Collapse" or "Expand".
QString expandActionName(bool expanded);
/// The check box's accessible name: "Mark done: " or "Mark not done: " and the name.
QString checkActionName(const Task& task);
/// The tooltip of a heading's add button: "Add a task to " and the group's label.
QString addActionName(TaskGroup group);

}  // namespace velmora
