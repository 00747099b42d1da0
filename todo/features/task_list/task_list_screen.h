// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "core/providers/provider_container.h"
#include "core/router/route.h"
#include "todo/features/task_editor/task_editor.h"
#include "todo/features/task_list/row_part.h"
#include "todo/features/task_list/screen_clock.h"
#include "todo/features/task_list/task_filter.h"
#include "todo/features/todo_api/todo_list.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

namespace velmora {

class FloatingButtonPlace;

class AppTitle;
class FilterPanel;
class FilterSheet;
class KeyboardPrimerField;
class MidnightTimer;
class PageKeys;
class Router;
class Spinner;
class SyncBanners;
class SyncStatusButton;
class TaskEdits;
class TaskListView;
class TaskRowsModel;
class TodoSync;
class UndoActions;

/// The page of one to-do list, at "/" (the engine's default list) and "/lists/:listId": the
/// list's tasks in urgency groups, with adding, checking off, opening, reordering and the
/// filter, which the location's query carries. Every change goes to the one `TodoSync` store,
/// and the page redraws on each of its notifications.
class TaskListScreen : public QWidget, public RoutedPage {
    Q_OBJECT

public:
    /// Narrower windows get the narrow layout (filter in a sheet).
    static constexpr int kWideWidth = 860;
    static constexpr int kSidePanelWidth = 300;

    TaskListScreen(ProviderContainer& container, Router& router, const RouteMatch& match,
                   QWidget* parent = nullptr);
    ~TaskListScreen() override;

    void routeChanged(const RouteMatch& match) override;
    /// A location naming the shown list by another of its ids (its id before the server's).
    bool shows(const RouteMatch& match) const override;

    const TaskFilter& filter() const { return _filter; }
    /// The undo and redo keys and menu entries.
    UndoActions* undoActions() const { return _undoActions; }
    TaskListView* view() const { return _view; }
    TaskRowsModel* rows() const { return _rows; }
    /// Builds what the page shows from the store now (it also does so on every change).
    void refresh();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // What the stack shows. loading and missing both have an engine; loading lasts while the store
    // is not loaded or a sync may still bring the list.
    enum class Mode { noEngine, loading, missing, page };

    // Building.
    void _buildBar();
    QWidget* _buildPage();
    QWidget* _buildMissing();
    void _useEngine();
    void _setMode(Mode mode);
    void _showPage(const TodoList& list);
    void _restoreCurrent(const std::optional<QString>& key, int row);
    void _setTitle(const std::optional<QString>& text);
    void _updateMenu();
    void _setWindowTitle(qsizetype openCount);
    void _applyWidth();
    void _applyIcons();
    void _followLocation(const TodoList& list);

    // Commands.
    void _onPart(int row, RowPart part);
    void _onDrop(int from, int to);
    void _toggle(TaskGroup group);
    void _expand(const QString& listId, TaskGroup group);
    bool _isExpanded(const QString& listId, TaskGroup group) const;
    bool _runAddAction();
    QCoro::Task<void> _add(QString listId, TaskGroup group);
    void _tellIfHidden(const Task& added);
    QCoro::Task<void> _open(Task task);
    QCoro::Task<void> _edit(Task task, EditorSection section);
    QCoro::Task<void> _copy(Task task);
    QCoro::Task<void> _move(Task task, QList<TodoList> targets);
    QCoro::Task<void> _delete(Task task);
    QCoro::Task<void> _pullToSync();
    void _focusPrimer();
    void _focusList();
    TaskEdits _edits() const;
    void _offerUndo(const QString& text, quint64 step);

    // The filter.
    void _setFilter(const TaskFilter& filter);
    QCoro::Task<void> _openFilterSheet();
    void _focusSearch();
    void _updateFilterViews(const QList<Task>& tasks);

    ProviderContainer& _container;
    Router& _router;
    std::optional<QString> _routeListId;
    QList<QPair<QString, QString>> _query;
    TaskFilter _filter;
    ScreenClock _clock;
    QPointer<TodoSync> _sync;
    std::optional<TodoList> _list;
    Mode _mode = Mode::noEngine;
    bool _wide = false;
    bool _locationFollowed = false;
    // A task was just checked off or reopened from its row: the current row keeps its place.
    bool _keepCurrentRow = false;
    // Empty unless a writable list is shown; cleared at the start of each refresh().
    std::function<void()> _addAction;

    ProviderSubscription _engineSubscription;
    ProviderSubscription _collapsedSubscription;
    QMetaObject::Connection _engineChanges;
    QMetaObject::Connection _lifecycleChanges;
    std::unique_ptr<MidnightTimer> _midnight;
    PageKeys* _keys = nullptr;
    UndoActions* _undoActions = nullptr;

    QWidget* _bar = nullptr;
    QHBoxLayout* _barLayout = nullptr;
    QToolButton* _listsButton = nullptr;
    AppTitle* _title = nullptr;
    std::optional<QString> _titleText;
    QString _shownTitle;
    Spinner* _syncSpinner = nullptr;
    QToolButton* _filterButton = nullptr;
    SyncStatusButton* _syncStatus = nullptr;
    QPointer<QWidget> _menu;
    QString _menuKey;
    QStackedLayout* _stack = nullptr;
    QWidget* _progressPage = nullptr;
    QWidget* _loadingPage = nullptr;
    QWidget* _missingPage = nullptr;
    QWidget* _page = nullptr;
    QVBoxLayout* _column = nullptr;
    KeyboardPrimerField* _primer = nullptr;
    SyncBanners* _banners = nullptr;
    QWidget* _filterNotice = nullptr;
    TaskListView* _view = nullptr;
    TaskRowsModel* _rows = nullptr;
    QWidget* _divider = nullptr;
    QWidget* _side = nullptr;
    FilterPanel* _sidePanel = nullptr;
    QPointer<FilterSheet> _sheet;
    QPushButton* _addButton = nullptr;
    FloatingButtonPlace* _addPlace = nullptr;
};

}  // namespace velmora
