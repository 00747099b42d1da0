// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_list/task_list_accessible.h"

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

#include "todo/features/task_list/task_list_view.h"
#include "todo/features/task_list/task_rows_model.h"

namespace velmora {

namespace {

// Exposes the painted task list to assistive tools as a tree of list, rows and row parts, although
// the rows and parts are not widgets. Qt calls this factory for the list; rows and parts are then
// created on demand by child() and kept by id in their parent's cache. Each row and part remembers
// the view's rows generation from its creation and turns invalid once that moves on, so an old
// interface never describes a different task. Actions go back to the view through activatePart or
// its current index.
QAccessibleInterface* taskListFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(TaskListView::staticMetaObject.className())) {
        if (auto* view = qobject_cast<TaskListView*>(object)) {
            return new TaskListAccessible(view);
        }
    }
    return nullptr;
}

// Guards the uses of a stored row number: the view may be gone, and after a new generation the
// same number may mean another task.
bool rowIsLive(const TaskListView* view, int row, int generation) {
    return view && view->rowsModel() && view->rowsGeneration() == generation && row >= 0 &&
           row < view->rowsModel()->rowCount();
}

QRect globalRect(const TaskListView& view, const QRect& local) {
    // Mapping an empty rect would still give it a position on the screen, so it is returned as a
    // null rect instead.
    if (local.isEmpty()) {
        return {};
    }
    return QRect(view.viewport()->mapToGlobal(local.topLeft()), local.size());
}

bool isOffscreen(const TaskListView& view, const QRect& local) {
    return !view.isVisible() || !view.viewport()->rect().intersects(local);
}

// The interface cached under `key`, made anew when it is missing or was deleted elsewhere.
template <class Make>
QAccessibleInterface* cached(QHash<int, QAccessible::Id>& cache, int key, Make make) {
    if (const auto found = cache.constFind(key); found != cache.constEnd()) {
        // Qt may have deleted the interface on its own, in which case the id finds nothing and the
        // entry is replaced below.
        if (QAccessibleInterface* iface = QAccessible::accessibleInterface(*found)) {
            return iface;
        }
    }
    QAccessibleInterface* iface = make();
    // Registering hands ownership to Qt, so the interface must be released through its id, as
    // deleteAll does, and not with delete.
    cache.insert(key, QAccessible::registerAccessibleInterface(iface));
    return iface;
}

void deleteAll(QHash<int, QAccessible::Id>& cache) {
    for (const QAccessible::Id id : std::as_const(cache)) {
        QAccessible::deleteAccessibleInterface(id);
    }
    cache.clear();
}

// The parts a row shows to assistive tools, left to right; a heading's row part is its
// expand button.
QList<RowPart> accessibleParts(const TaskRowsModel& model, int row) {
    // The order here sets the child indexes. RowPart::link is left out, so links in a name are not
    // children of the row.
    static constexpr RowPart taskParts[] = {RowPart::check, RowPart::when, RowPart::notes,
                                            RowPart::repeat, RowPart::drag};
    static constexpr RowPart headingParts[] = {RowPart::row, RowPart::count, RowPart::add};
    QList<RowPart> parts;
    const bool heading = model.rows().isHeading(row);
    for (const RowPart part : heading
                                  ? QList<RowPart>(std::begin(headingParts), std::end(headingParts))
                                  : QList<RowPart>(std::begin(taskParts), std::end(taskParts))) {
        if (model.hasPart(row, part)) {
            parts.append(part);
        }
    }
    return parts;
}

// Sets all three flags together, since expanded and collapsed must stay opposites.
void setExpandState(QAccessible::State& state, bool expanded) {
    state.expandable = true;
    state.expanded = expanded;
    state.collapsed = !expanded;
}

}  // namespace

void installTaskListAccessibility() {
    // The static's initialiser runs once, so repeated calls do not install the factory again. The
    // first call should come before Qt is asked for the view's interface, because Qt keeps the one
    // it made.
    static const bool installed = [] {
        QAccessible::installFactory(taskListFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

// The list.

TaskListAccessible::TaskListAccessible(TaskListView* view)
    : QAccessibleWidget(view, QAccessible::List) {}

TaskListAccessible::~TaskListAccessible() {
    // Deleting a row also deletes its parts, through the row's own destructor.
    deleteAll(_rows);
}

TaskListView* TaskListAccessible::_view() const {
    return static_cast<TaskListView*>(widget());
}

void TaskListAccessible::_dropStaleRows() const {
    const TaskListView* view = _view();
    // Every cached row belongs to the old generation, so all are deleted at once. Row pointers
    // handed out earlier dangle after this; callers should fetch children again.
    if (view && view->rowsGeneration() != _generation) {
        deleteAll(_rows);
        _generation = view->rowsGeneration();
    }
}

int TaskListAccessible::childCount() const {
    const TaskListView* view = _view();
    return view && view->rowsModel() ? view->rowsModel()->rowCount() : 0;
}

QAccessibleInterface* TaskListAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    // Must come before the cache lookup, or an invalid row of the old generation would be returned
    // for this index.
    _dropStaleRows();
    TaskListView* view = _view();
    return cached(_rows, index, [view, index] { return new TaskRowAccessible(view, index); });
}

int TaskListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* row = dynamic_cast<const TaskRowAccessible*>(child);
    // The parent check turns away rows of another task list, whose numbers would look just as
    // valid here.
    if (!row || !row->isValid() || row->parent() != this) {
        return -1;
    }
    return row->row();
}

QAccessibleInterface* TaskListAccessible::childAt(int x, int y) const {
    const TaskListView* view = _view();
    if (!view) {
        return nullptr;
    }
    // Assistive tools pass screen coordinates, while indexAt expects those of the viewport.
    const QModelIndex index = view->indexAt(view->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? child(index.row()) : nullptr;
}

QAccessibleInterface* TaskListAccessible::focusChild() const {
    const TaskListView* view = _view();
    if (!view || !view->hasFocus() || !view->currentIndex().isValid()) {
        return nullptr;
    }
    // The focus stays on the view widget itself; its current row is reported as the focused child.
    return child(view->currentIndex().row());
}

// A row.

TaskRowAccessible::TaskRowAccessible(TaskListView* view, int row)
    : _viewGuard(view), _row(row), _generation(view->rowsGeneration()) {}

TaskRowAccessible::~TaskRowAccessible() {
    deleteAll(_children);
}

bool TaskRowAccessible::isValid() const {
    return rowIsLive(_viewGuard, _row, _generation);
}

QWindow* TaskRowAccessible::window() const {
    return _viewGuard ? _viewGuard->window()->windowHandle() : nullptr;
}

QAccessibleInterface* TaskRowAccessible::parent() const {
    // Asks Qt for the view's interface instead of storing a pointer, which could outlive the
    // list's interface.
    return _viewGuard ? QAccessible::queryAccessibleInterface(_viewGuard.data()) : nullptr;
}

QList<RowPart> TaskRowAccessible::_parts() const {
    // An invalid row has no parts, so childCount and child need no check of their own.
    return isValid() ? accessibleParts(*_viewGuard->rowsModel(), _row) : QList<RowPart>();
}

int TaskRowAccessible::childCount() const {
    return int(_parts().size());
}

QAccessibleInterface* TaskRowAccessible::child(int index) const {
    const QList<RowPart> parts = _parts();
    if (index < 0 || index >= parts.size()) {
        return nullptr;
    }
    TaskListView* view = _viewGuard;
    const int row = _row;
    const RowPart part = parts[index];
    // Cached by part, not by index, because indexes shift with the parts shown: notes is child 1
    // without a date line and child 2 with one.
    return cached(_children, int(part),
                  [view, row, part] { return new RowPartAccessible(view, row, part); });
}

int TaskRowAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* part = dynamic_cast<const RowPartAccessible*>(child);
    if (!part || part->parent() != this) {
        return -1;
    }
    return int(_parts().indexOf(part->part()));
}

QAccessibleInterface* TaskRowAccessible::childAt(int x, int y) const {
    const int count = childCount();
    for (int index = 0; index < count; ++index) {
        QAccessibleInterface* part = child(index);
        // Parts do not cover the whole row, so a point on the name, for example, finds none and
        // the row itself remains the answer.
        if (part->rect().contains(x, y)) {
            return part;
        }
    }
    return nullptr;
}

QString TaskRowAccessible::text(QAccessible::Text kind) const {
    if (!isValid()) {
        return {};
    }
    const TaskRowsModel& model = *_viewGuard->rowsModel();
    switch (kind) {
        case QAccessible::Name:
            return model.data(model.index(_row), Qt::AccessibleTextRole).toString();
        case QAccessible::Description:
            return model.data(model.index(_row), Qt::AccessibleDescriptionRole).toString();
        default:
            return {};
    }
}

QRect TaskRowAccessible::rect() const {
    if (!isValid()) {
        return {};
    }
    return globalRect(*_viewGuard, _viewGuard->visualRect(_viewGuard->rowsModel()->index(_row)));
}

QAccessible::Role TaskRowAccessible::role() const {
    return QAccessible::ListItem;
}

QAccessible::State TaskRowAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        // Only the invalid flag is set, as the other flags would need a row that no longer exists.
        state.invalid = true;
        return state;
    }
    const TaskListView& view = *_viewGuard;
    const TaskRowsModel& model = *view.rowsModel();
    state.selectable = true;
    state.focusable = true;
    // The list has no separate selection here: the current row counts as selected, and as focused
    // only while the view has the focus.
    const bool current = view.currentIndex().row() == _row;
    state.selected = current;
    state.focused = current && view.hasFocus();
    const QRect local = view.visualRect(model.index(_row));
    state.offscreen = isOffscreen(view, local);
    state.invisible = !view.isVisible();
    if (model.rows().isHeading(_row)) {
        setExpandState(state, model.rows().isExpanded(model.rows().group(_row)));
    }
    return state;
}

void* TaskRowAccessible::interface_cast(QAccessible::InterfaceType type) {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
}

QStringList TaskRowAccessible::actionNames() const {
    if (!isValid()) {
        return {};
    }
    QStringList names{pressAction(), setFocusAction()};
    // The toggle is offered only where the check box may be used, and doAction repeats the test
    // because it can be called with any name.
    if (_viewGuard->rowsModel()->canToggle(_row)) {
        names.append(toggleAction());
    }
    return names;
}

void TaskRowAccessible::doAction(const QString& name) {
    if (!isValid()) {
        return;
    }
    TaskListView& view = *_viewGuard;
    if (name == setFocusAction()) {
        // The row is made current first, so that focusChild already reports it when the view takes
        // the focus.
        view.setCurrentIndex(view.rowsModel()->index(_row));
        view.setFocus(Qt::OtherFocusReason);
    } else if (name == pressAction()) {
        view.activatePart(_row, RowPart::row);
    } else if (name == toggleAction() && view.rowsModel()->canToggle(_row)) {
        // A row toggles by activating its check box, so it takes the same path as the check part.
        view.activatePart(_row, RowPart::check);
    }
}

QStringList TaskRowAccessible::keyBindingsForAction(const QString& name) const {
    if (name == pressAction()) {
        return {QStringLiteral("Return")};
    }
    if (name == toggleAction()) {
        return {QStringLiteral("Space")};
    }
    return {};
}

// A part of a row.

RowPartAccessible::RowPartAccessible(TaskListView* view, int row, RowPart part)
    : _viewGuard(view), _row(row), _part(part), _generation(view->rowsGeneration()) {}

bool RowPartAccessible::isValid() const {
    // A part can also vanish while its row stays, such as the date line, so its presence is
    // checked as well.
    return rowIsLive(_viewGuard, _row, _generation) &&
           _viewGuard->rowsModel()->hasPart(_row, _part);
}

QWindow* RowPartAccessible::window() const {
    return _viewGuard ? _viewGuard->window()->windowHandle() : nullptr;
}

QAccessibleInterface* RowPartAccessible::parent() const {
    if (!_viewGuard) {
        return nullptr;
    }
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(_viewGuard.data());
    // Goes through the list's child(), so the answer is the cached row, which is what indexOfChild
    // compares with.
    return list ? list->child(_row) : nullptr;
}

QString RowPartAccessible::text(QAccessible::Text kind) const {
    if (kind != QAccessible::Name || !isValid()) {
        return {};
    }
    const TaskRows& rows = _viewGuard->rowsModel()->rows();
    // There is a task only for a task row. The cases that dereference it rely on hasPart, checked
    // by isValid, granting check and when to task rows alone.
    const Task* task = rows.task(_row);
    switch (_part) {
        case RowPart::check:
            return checkActionName(*task);
        case RowPart::when:
            return dateLineOf(*task, rows.today()).value_or(QString());
        case RowPart::notes:
            return TaskRowsModel::tr("Notes");
        case RowPart::repeat:
            return TaskRowsModel::tr("Repeats");
        case RowPart::drag:
            return TaskRowsModel::tr("Drag to reorder");
        case RowPart::row:
            // Among the children only a heading has the row part, so it is named as the expand
            // button.
            return expandActionName(rows.isExpanded(rows.group(_row)));
        case RowPart::count:
            return QString::number(rows.count(_row));
        case RowPart::add:
            return addActionName(rows.group(_row));
        case RowPart::link:
            return {};
    }
    return {};
}

QRect RowPartAccessible::rect() const {
    return isValid() ? globalRect(*_viewGuard, _viewGuard->partRectAt(_row, _part)) : QRect();
}

QAccessible::Role RowPartAccessible::role() const {
    switch (_part) {
        case RowPart::check:
            return QAccessible::CheckBox;
        case RowPart::drag:
            return QAccessible::Grip;
        case RowPart::count:
            return QAccessible::StaticText;
        default:
            return QAccessible::Button;
    }
}

QAccessible::State RowPartAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    const TaskListView& view = *_viewGuard;
    const TaskRowsModel& model = *view.rowsModel();
    // A part can be out of view while its row is partly visible, so its own rect is tested.
    state.offscreen = isOffscreen(view, view.partRectAt(_row, _part));
    state.invisible = !view.isVisible();
    if (_part == RowPart::check) {
        state.checkable = true;
        state.checked = model.rows().task(_row)->isCompleted();
        // A check box that may not be toggled is still shown with its state, but disabled and
        // without actions.
        state.disabled = !model.canToggle(_row);
    } else if (_part == RowPart::row) {
        setExpandState(state, model.rows().isExpanded(model.rows().group(_row)));
    }
    return state;
}

void* RowPartAccessible::interface_cast(QAccessible::InterfaceType type) {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
}

QStringList RowPartAccessible::actionNames() const {
    if (!isValid()) {
        return {};
    }
    switch (_part) {
        case RowPart::check:
            if (!_viewGuard->rowsModel()->canToggle(_row)) {
                return {};
            }
            return {pressAction(), toggleAction()};
        case RowPart::drag:
        case RowPart::count:
        case RowPart::link:
            return {};
        default:
            return {pressAction()};
    }
}

void RowPartAccessible::doAction(const QString& name) {
    // One test covers an invalid part, a part without actions and an unsupported name. Press and
    // toggle can then share the call below, since both mean activating the part.
    if (!actionNames().contains(name)) {
        return;
    }
    _viewGuard->activatePart(_row, _part);
}

}  // namespace velmora
