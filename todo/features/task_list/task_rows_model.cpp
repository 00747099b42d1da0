// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_list/task_rows_model.h"

#include <QCoreApplication>

#include "todo/features/model_base/calendar_days.h"

namespace velmora {

// Offers a `TaskRows` value to Qt views as a flat list and decides which parts each row has.
// `setRows` replaces the rows and the writable flag together; `canToggle`, `hasHandle` and
// `hasAdd` combine the two, and `hasPart` draws on the latter two to filter part keys and key
// lookups. The free functions word dates and actions for both the model and the delegate, so
// painted and spoken text agree. In a date line, completion takes precedence over a due date.
std::optional<QString> dateLineOf(const Task& task, qint64 today) {
    if (const auto completed = task.completed()) {
        return TaskRowsModel::tr("Completed %1")
            .arg(formatDaysAway(daysFromDay(*completed, today)));
    }
    if (const auto due = task.due()) {
        return TaskRowsModel::tr("Due %1").arg(formatDaysAway(daysFromDay(*due, today)));
    }
    return std::nullopt;
}

// A completed task is not overdue, however late it was. The comparison is strict, so a task due
// today, at 0 days, is not overdue yet.
bool isOverdue(const Task& task, qint64 today) {
    return !task.completed() && task.due() && daysFromDay(*task.due(), today) < 0;
}

QString expandActionName(bool expanded) {
    return expanded ? TaskRowsModel::tr("Collapse") : TaskRowsModel::tr("Expand");
}

QString checkActionName(const Task& task) {
    return (task.completed() ? TaskRowsModel::tr("Mark not done: ")
                             : TaskRowsModel::tr("Mark done: ")) +
           task.name();
}

QString addActionName(TaskGroup group) {
    return TaskRowsModel::tr("Add a task to %1").arg(group.label());
}

TaskRowsModel::TaskRowsModel(QObject* parent) : QAbstractListModel(parent) {}

// Both members change inside the reset, so no view sees new rows with the old flag. Views drop
// their indexes and selection on a reset, and task pointers taken from the old rows must not be
// used afterwards.
void TaskRowsModel::setRows(TaskRows rows, bool writable) {
    beginResetModel();
    _rows = std::move(rows);
    _writable = writable;
    endResetModel();
}

bool TaskRowsModel::canToggle(int row) const {
    return _writable && !_rows.isHeading(row);
}

// Asked by the delegate's layout too, so a row paints a handle exactly when it has the drag part.
// A heading has no task and so no handle.
bool TaskRowsModel::hasHandle(int row) const {
    const Task* task = _rows.task(row);
    // The row's group was worked out at the rows' moment: no need to ask `canDrag` again.
    return _writable && task && !task->completed() && !task->due() &&
           _rows.group(row) != TaskGroup::unavailable;
}

// `showsWhenEmpty` serves here as the test for groups that take new tasks: the completed and
// unavailable groups get no button even when their headings are shown.
bool TaskRowsModel::hasAdd(int row) const {
    return _writable && _rows.isHeading(row) && showsWhenEmpty(_rows.group(row));
}

// Tells what a row shows, not what may be done: the check part is there on each task row, writable
// or not, and the link part even if the name holds no link.
bool TaskRowsModel::hasPart(int row, RowPart part) const {
    const Task* task = _rows.task(row);
    switch (part) {
        case RowPart::row:
            return true;
        case RowPart::check:
            return task;
        case RowPart::when:
            return task && (task->completed() || task->due());
        case RowPart::notes:
            return task && task->hasNotes();
        case RowPart::repeat:
            return task && task->isRecurring();
        case RowPart::drag:
            return hasHandle(row);
        case RowPart::link:
            return task;
        case RowPart::count:
            return !task;
        case RowPart::add:
            return hasAdd(row);
    }
    return false;
}

// Gives none for a key that does not parse, a hidden group, a task inside a collapsed group, or a
// row that lacks the part. A result can therefore be used without asking `hasPart` again.
std::optional<int> TaskRowsModel::rowOfKey(const QString& key) const {
    const auto parsed = parsePartKey(key);
    if (!parsed) {
        return std::nullopt;
    }
    std::optional<qsizetype> row;
    if (parsed->heading) {
        for (const TaskGroup group : TaskGroup::values()) {
            if (group.name() == parsed->id) {
                row = _rows.headingRow(group);
            }
        }
    } else {
        bool ok = false;
        const qint64 created = parsed->id.toLongLong(&ok);
        // `toLongLong` returns 0 on failure, so without `ok` an unreadable id would be looked up
        // as stamp 0.
        row = ok ? _rows.taskRow(created) : std::nullopt;
    }
    if (!row || !hasPart(int(*row), parsed->part)) {
        return std::nullopt;
    }
    return int(*row);
}

int TaskRowsModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: Qt asks for the children of a row by passing it as parent, and a row has
    // none.
    return parent.isValid() ? 0 : int(_rows.size());
}

Qt::ItemFlags TaskRowsModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QVariant TaskRowsModel::data(const QModelIndex& index, int role) const {
    // Also turns away indexes out of range or from another model, because the row lookups below
    // require a row that exists.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const int row = index.row();
    const Task* task = _rows.task(row);
    switch (role) {
        case Qt::DisplayRole:
            return task ? task->name() : _rows.group(row).label();
        case Qt::AccessibleTextRole:
            return _accessibleText(row);
        case Qt::AccessibleDescriptionRole:
            if (task) {
                // A task without dates gives an empty string here, not an invalid value.
                return dateLineOf(*task, _rows.today()).value_or(QString());
            }
            return expandActionName(_rows.isExpanded(_rows.group(row)));
        case PartKeysRole:
            return _partKeys(row);
        case PartNamesRole:
            return _partNames(row);
        default:
            return {};
    }
}

QHash<int, QByteArray> TaskRowsModel::roleNames() const {
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(PartKeysRole, "partKeys");
    names.insert(PartNamesRole, "partNames");
    return names;
}

QString TaskRowsModel::_accessibleText(int row) const {
    if (const Task* task = _rows.task(row)) {
        return task->name();
    }
    return tr("%1, %2").arg(_rows.group(row).label()).arg(_rows.count(row));
}

// Runs parallel to `_partNames`: entry i of one list belongs to entry i of the other, so a change
// of order or condition must be made in both. A read-only task with a due date and notes gives
// row, check, when and notes here, and its name, check action, date line and "Notes" there. The
// link part is in neither list.
QStringList TaskRowsModel::_partKeys(int row) const {
    QStringList keys;
    if (const Task* task = _rows.task(row)) {
        for (const RowPart part : {RowPart::row, RowPart::check, RowPart::when, RowPart::notes,
                                   RowPart::repeat, RowPart::drag}) {
            if (hasPart(row, part)) {
                keys.append(partKey(part, *task));
            }
        }
        return keys;
    }
    for (const RowPart part : {RowPart::row, RowPart::count, RowPart::add}) {
        if (hasPart(row, part)) {
            keys.append(partKey(part, _rows.group(row)));
        }
    }
    return keys;
}

QStringList TaskRowsModel::_partNames(int row) const {
    QStringList names;
    const TaskGroup group = _rows.group(row);
    if (const Task* task = _rows.task(row)) {
        names.append(task->name());
        names.append(checkActionName(*task));
        // A line exists under the same condition as the when part, completed or due, which keeps
        // the two lists the same length.
        if (const auto line = dateLineOf(*task, _rows.today())) {
            names.append(*line);
        }
        if (hasPart(row, RowPart::notes)) {
            names.append(tr("Notes"));
        }
        if (hasPart(row, RowPart::repeat)) {
            names.append(tr("Repeats"));
        }
        if (hasPart(row, RowPart::drag)) {
            names.append(tr("Drag to reorder"));
        }
        return names;
    }
    // A tap anywhere on the heading toggles it, as its expand icon says.
    names.append(expandActionName(_rows.isExpanded(group)));
    names.append(QString::number(_rows.count(row)));
    if (hasAdd(row)) {
        names.append(addActionName(group));
    }
    return names;
}

}  // namespace velmora
