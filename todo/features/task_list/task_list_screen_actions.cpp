// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of the task list screen: adding, checking off, opening, editing, copying, moving,
// deleting, reordering and expanding. Each one that waits checks afterwards that the screen and
// its store are still there, and stops silently otherwise.

#include "core/api/api_exception.h"
#include "core/async/detach.h"
#include "core/base/errors.h"
#include "core/widgets/keyboard_primer_field.h"
#include "core/widgets/linked_text.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/spinner.h"
#include "todo/features/offline/todo_sync.h"
#include "todo/features/shell/recognise_dates_store.h"
#include "todo/features/task_editor/task_details.h"
#include "todo/features/task_editor/task_dialogs.h"
#include "todo/features/task_list/collapsed_groups_provider.h"
#include "todo/features/task_list/task_drop.h"
#include "todo/features/task_list/task_list_log.h"
#include "todo/features/task_list/task_list_screen.h"
#include "todo/features/task_list/task_list_view.h"
#include "todo/features/task_list/task_rows_model.h"
#include "todo/features/task_list/undo_offer.h"
#include "todo/features/tasks/repeating_tasks.h"
#include "todo/features/undo/task_edits.h"
#include "todo/features/undo/task_undo_provider.h"

namespace velmora {

namespace {

// Passed to detach as the handler for whatever escapes a command's coroutine, so a failed command
// ends as a warning in the log. _pullToSync also calls it directly.
void logFailure(const std::exception& e) {
    qCWarning(lcTaskList) << "A task list command failed:" << e.what();
}

}  // namespace

// Tells the caller whether there was an action to run. The check comes first because calling an
// empty std::function throws.
bool TaskListScreen::_runAddAction() {
    if (!_addAction) {
        return false;
    }
    _addAction();
    return true;
}

// Turns an activated part of a row into a command. Rights are checked here: without write access,
// the check part does nothing, and the date and repeat parts open the details instead of the
// editor.
void TaskListScreen::_onPart(int row, RowPart part) {
    const TaskRows& rows = _rows->rows();
    if (!_list || !_sync || row < 0 || row >= rows.size()) {
        return;
    }
    const bool writable = _list->canWrite();
    if (rows.isHeading(row)) {
        const TaskGroup group = rows.group(row);
        // On a heading only a real add button adds. Any other part folds or unfolds the group, and
        // so does an add part on a heading that has no such button.
        if (part == RowPart::add && _rows->hasAdd(row)) {
            detach(_add(_list->id(), group), logFailure);
        } else {
            _toggle(group);
        }
        return;
    }
    // This is a copy, not a reference into the rows: an edit makes the store notify and the page
    // rebuild its rows, and the coroutines below outlive this call.
    const Task task = *rows.task(row);
    switch (part) {
        case RowPart::check:
            // Set before the edit, because the edit itself triggers the redraw. Checking a row
            // other than the current one stores false, which also clears an earlier true.
            if (writable) {
                _keepCurrentRow = _view->currentIndex().row() == row;
            }
            if (writable && task.isCompleted()) {
                _edits().uncheck(task);
            } else if (writable) {
                // The check-off runs first, as an argument, and returns the step that the undo
                // offer refers to. Unchecking above makes no such offer.
                _offerUndo(tr("Checked off “%1”").arg(task.name()), _edits().checkOff(task));
            }
            break;
        case RowPart::when:
            if (writable && !task.isCompleted()) {
                detach(_edit(task, EditorSection::due), logFailure);
            } else {
                detach(_open(task), logFailure);
            }
            break;
        case RowPart::repeat:
            if (writable) {
                detach(_edit(task, EditorSection::repeat), logFailure);
            } else {
                detach(_open(task), logFailure);
            }
            break;
        case RowPart::row:
        case RowPart::notes:
            detach(_open(task), logFailure);
            break;
        default:
            break;
    }
}

// Both numbers are row indexes, with the target counted as if the dragged row had already been
// taken out. dropTask decides whether the place is allowed; without a result nothing changes.
void TaskListScreen::_onDrop(int from, int to) {
    if (!_list || !_sync || !_list->canWrite()) {
        return;
    }
    const std::optional<TaskDrop> drop = dropTask(_rows->rows(), from, to, _clock.now());
    if (!drop) {
        return;
    }
    // The group is opened before the reorder so that the dropped task can be seen. Toggling a
    // provider can run listeners, so the store is looked at again afterwards.
    QPointer<TodoSync> sync = _sync;
    _expand(_list->id(), drop->group);
    if (sync) {
        _edits().reorder(drop->changed);
    }
}

// Binds the current store to the current undo stack, afresh on each call. It dereferences _sync,
// so callers must have checked that pointer, and checked it again after any wait.
TaskEdits TaskListScreen::_edits() const {
    return TaskEdits(*_sync, _container.read(taskUndoStackProvider).get());
}

void TaskListScreen::_offerUndo(const QString& text, quint64 step) {
    offerUndo(this, _container.read(taskUndoStackProvider).get(), text, step);
}

bool TaskListScreen::_isExpanded(const QString& listId, TaskGroup group) const {
    return isExpanded(_container.read(collapsedGroupsProvider), listId, group);
}

void TaskListScreen::_toggle(TaskGroup group) {
    if (_list) {
        _container.notifier(collapsedGroupsProvider).toggle(groupKey(_list->id(), group));
    }
}

// The notifier can only flip a group here, so the state is read first. Without that check, a call
// for an open group would close it.
void TaskListScreen::_expand(const QString& listId, TaskGroup group) {
    if (!_isExpanded(listId, group)) {
        _container.notifier(collapsedGroupsProvider).toggle(groupKey(listId, group));
    }
}

void TaskListScreen::_focusPrimer() {
    _primer->setFocus(Qt::OtherFocusReason);
}

// Takes the focus only when no widget holds it or the primer field still does, so a widget the
// user has moved to in the meantime keeps it.
void TaskListScreen::_focusList() {
    QWidget* focus = window()->focusWidget();
    if (!focus || focus == _primer) {
        _view->setFocus(Qt::OtherFocusReason);
    }
}

// Shows the editor again and again for as long as its result asks for another task. The arguments
// are taken by value because the coroutine runs on after its caller has returned.
QCoro::Task<void> TaskListScreen::_add(QString listId, TaskGroup group) {
    QPointer<TaskListScreen> self(this);
    QPointer<TodoSync> sync = _sync;
    TaskGroup target = group;
    bool another = true;
    while (another && sync) {
        _focusPrimer();
        // Looked up anew in each round: a list's id can change while the editor is open, when the
        // server's id replaces the first one.
        const QString id = sync->currentListId(listId);
        const QDateTime now = _clock.now();
        const QList<Task> inGroup = groupTasks(sync->tasksFor(id), now)[target];
        // Half-way between the group's floor and its top task, so the new task comes first.
        const double level = target.level().value_or(1);
        // With a floor of 1 and a top task at 1.5, the new task gets 1.25. An empty or completed
        // group counts as having its top one above the floor, so the new task gets 1.5.
        const double top = !target.isCompleted() && !inGroup.isEmpty()
                               ? inGroup.first().priorityAt(now)
                               : level + 1;
        const Task task = sync->newTask(id, (level + top) / 2);
        const auto result =
            co_await showTaskEditor(this, sync->preferences().dateStyle(), true, task,
                                    EditorSection::task, _container.read(recogniseDatesProvider));
        // Ends the loop when the editor gave no result, or when the screen or its store went away
        // or the store was replaced during the wait.
        if (!self || !sync || sync != _sync || !result) {
            break;
        }
        const Task saved = result->apply(task);
        _edits().add(saved);
        _tellIfHidden(saved);
        // Used only to find the group the task lands in. A task without a due date is placed by
        // its next one, if there is one; the stored task stays as saved.
        Task shown = saved;
        if (!saved.due()) {
            if (const auto next = nextDueDate(saved, now)) {
                shown = saved.withDue(*next);
            }
        }
        if (const auto landed = groupOf(shown, now)) {
            _expand(sync->currentListId(id), *landed);
            // The next round starts in the group where this task landed, except for the
            // unavailable group: then the target stays as it was.
            if (*landed != TaskGroup::unavailable) {
                target = *landed;
            }
        }
        another = result->another;
    }
    if (self) {
        _focusList();
    }
}

// Speaks up only when an active filter rejects the new task, which would otherwise seem to have
// vanished.
void TaskListScreen::_tellIfHidden(const Task& added) {
    if (!_filter.isActive() || _filter.matcher()(added)) {
        return;
    }
    SnackBar::showMessage(this, tr("Added “%1”, hidden by the filter").arg(added.name()),
                          tr("Show all"), [self = QPointer<TaskListScreen>(this)] {
                              // The message can outlast the screen, hence the guarded pointer.
                              // Setting an empty filter also rewrites the location's query.
                              if (self) {
                                  self->_setFilter(TaskFilter());
                              }
                          });
}

QCoro::Task<void> TaskListScreen::_open(Task task) {
    if (!_list || !_sync) {
        co_return;
    }
    QPointer<TaskListScreen> self(this);
    QPointer<TodoSync> sync = _sync;
    const TodoList list = *_list;
    // The other lists that can be written to. They decide whether moving is offered and are handed
    // on to _move as they were when the details opened.
    QList<TodoList> targets;
    for (const TodoList& other : sync->lists()) {
        if (other.id() != list.id() && other.canWrite()) {
            targets.append(other);
        }
    }
    const QString listId = list.id();
    // Finds another task of this list by its created value. The store is held weakly, so the
    // lookup finds nothing once the store is gone.
    const TaskLookup lookup = [sync, listId](qint64 created) -> std::optional<Task> {
        return sync ? sync->task(listId, created) : std::nullopt;
    };
    const auto action = co_await showTaskDetails(this, _container.read(linkOpenerProvider),
                                                 !sync->isGuest() && !targets.isEmpty(),
                                                 list.canWrite(), sync->preferences().dateStyle(),
                                                 historyOf(task, lookup), _clock.now(), task);
    if (!self || !sync || sync != _sync || !action) {
        co_return;
    }
    // The chosen command is awaited here rather than detached, so an exception from it passes
    // through this coroutine to the same failure handler.
    switch (*action) {
        case DetailsAction::edit:
            co_await _edit(task, EditorSection::task);
            break;
        case DetailsAction::copy:
            co_await _copy(task);
            break;
        case DetailsAction::move:
            co_await _move(task, targets);
            break;
        case DetailsAction::remove:
            co_await _delete(task);
            break;
    }
}

// Edits an existing task, starting at the given section. The primer field gets the focus
// beforehand only when the whole task is edited, not for the due date or repeat sections.
QCoro::Task<void> TaskListScreen::_edit(Task task, EditorSection section) {
    QPointer<TaskListScreen> self(this);
    QPointer<TodoSync> sync = _sync;
    if (!sync) {
        co_return;
    }
    if (section == EditorSection::task) {
        _focusPrimer();
    }
    const auto result = co_await showTaskEditor(this, sync->preferences().dateStyle(), false, task,
                                                section, _container.read(recogniseDatesProvider));
    if (!self) {
        co_return;
    }
    // Comes before the result is checked, so that a cancelled editor gives the focus back as well.
    _focusList();
    if (!sync || sync != _sync || !result) {
        co_return;
    }
    // The edits go onto the freshest copy: another device may have changed other fields.
    const QString listId = sync->currentListId(task.listId());
    // The created value identifies a task within its list. The store is asked again after the wait
    // because the task may have gone while the editor was open.
    const std::optional<Task> latest = sync->task(listId, task.created());
    if (!latest) {
        SnackBar::showMessage(this, tr("That task was deleted on another device."));
        co_return;
    }
    const QDateTime now = _clock.now();
    const Task edited = result->apply(withDefaultDue(*latest, now));
    _edits().edit(edited);
    // A new date can put the task in another group, which is opened if it was folded so that the
    // task does not drop out of sight.
    if (const auto group = groupOf(edited, now)) {
        _expand(listId, *group);
    }
}

QCoro::Task<void> TaskListScreen::_copy(Task task) {
    QPointer<TaskListScreen> self(this);
    QPointer<TodoSync> sync = _sync;
    if (!sync || !_list) {
        co_return;
    }
    _focusPrimer();
    // The new task is made only for its created value, which gives the copy an identity of its
    // own. Nothing is stored until the editor returns a result.
    const Task copy = task.copyAs(sync->newTask(_list->id()).created());
    const auto result =
        co_await showTaskEditor(this, sync->preferences().dateStyle(), true, copy,
                                EditorSection::task, _container.read(recogniseDatesProvider));
    if (!self) {
        co_return;
    }
    _focusList();
    if (sync && sync == _sync && result) {
        _edits().add(result->apply(copy));
    }
}

QCoro::Task<void> TaskListScreen::_move(Task task, QList<TodoList> targets) {
    QPointer<TaskListScreen> self(this);
    QPointer<TodoSync> sync = _sync;
    const std::optional<TodoList> target = co_await chooseMoveTarget(this, targets);
    if (!self || !target || !sync || sync != _sync) {
        co_return;
    }
    QString failure;
    // Holds a real step only when the move went through. The two expected failures become text for
    // the message below; other exceptions pass on to the caller.
    quint64 step = 0;
    // A named local: the step's edits outlive the wait.
    TaskEdits edits = _edits();
    try {
        step = co_await edits.move(task, target->id());
    } catch (const ApiException& e) {
        failure = e.message();
    } catch (const TimeoutException&) {
        failure = tr("the server did not answer.");
    }
    if (!self) {
        co_return;
    }
    if (failure.isEmpty()) {
        _offerUndo(tr("Moved to “%1”").arg(target->name()), step);
    } else {
        SnackBar::showMessage(this, tr("Could not move the task: %1").arg(failure));
    }
}

// Asks first, then removes the task in one go without a further wait, and offers to undo that
// step.
QCoro::Task<void> TaskListScreen::_delete(Task task) {
    QPointer<TaskListScreen> self(this);
    QPointer<TodoSync> sync = _sync;
    const bool confirmed = co_await confirmDeleteTask(this, task.name());
    if (self && confirmed && sync && sync == _sync) {
        _offerUndo(tr("Deleted “%1”").arg(task.name()), _edits().remove(task));
    }
}

QCoro::Task<void> TaskListScreen::_pullToSync() {
    QPointer<TaskListScreen> self(this);
    QPointer<TodoSync> sync = _sync;
    // The visible spinner doubles as the mark of a sync in progress, so a second pull during it
    // does nothing.
    if (!sync || _syncSpinner->isVisible()) {
        co_return;
    }
    _syncSpinner->show();
    try {
        // A failure is caught and logged here rather than passed on, so the spinner is hidden
        // after a failed sync too.
        co_await sync->sync();
    } catch (const std::exception& e) {
        logFailure(e);
    }
    if (self) {
        _syncSpinner->hide();
    }
}

}  // namespace velmora
