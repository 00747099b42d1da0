// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_list/task_list_screen.h"

#include <QAction>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/app_name.h"
#include "core/async/detach.h"
#include "core/platform/app_lifecycle.h"
#include "core/router/paths.h"
#include "core/router/router.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_title.h"
#include "core/widgets/floating_button.h"
#include "core/widgets/icons.h"
#include "core/widgets/keyboard_primer_field.h"
#include "core/widgets/linked_text.h"
#include "core/widgets/spinner.h"
#include "todo/features/offline/todo_sync.h"
#include "todo/features/offline/todo_sync_providers.h"
#include "todo/features/shell/app_menu.h"
#include "todo/features/shell/loading_body.h"
#include "todo/features/shell/midnight_timer.h"
#include "todo/features/shell/sync_banners.h"
#include "todo/features/shell/sync_status_button.h"
#include "todo/features/task_list/collapsed_groups_provider.h"
#include "todo/features/task_list/filter_panel.h"
#include "todo/features/task_list/filter_sheet.h"
#include "todo/features/task_list/list_commands.h"
#include "todo/features/task_list/page_keys.h"
#include "todo/features/task_list/task_list_view.h"
#include "todo/features/task_list/task_rows_model.h"
#include "todo/features/task_list/undo_actions.h"
#include "todo/features/undo/task_undo_provider.h"

namespace velmora {

namespace {

// Shows one task list as a page with app bar, rows, filter panel and add button, and keeps it in
// step with the sync engine. Engine changes, collapsed groups, midnight, app resume and a switch
// between narrow and wide layout end in `refresh`, which picks a mode: no engine, loading, missing
// or page. For a page, `_showPage` filters and groups the engine's tasks, fills the rows model,
// then calls `_setMode`, which relies on the list and add action already set. `_useEngine` builds
// the widgets tied to an engine before it refreshes, because loading mode shows one of them.
QToolButton* iconButton(const char* key, const char* icon, const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(key));
    button->setAutoRaise(true);
    button->setIconSize(QSize(24, 24));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setProperty("iconName", QLatin1String(icon));
    return button;
}

// Equal stretches above and below keep the content in the middle at any height. Adding it to the
// layout also makes the new page its parent, whatever parent it was built with.
QWidget* centered(QWidget* content, QWidget* parent) {
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    layout->addStretch(1);
    layout->addWidget(content, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return page;
}

// No value means the route names no list, and `refresh` then falls back to the engine's default
// list.
std::optional<QString> listIdOf(const RouteMatch& match) {
    if (!match.params.contains(QStringLiteral("listId"))) {
        return std::nullopt;
    }
    return match.params.value(QStringLiteral("listId"));
}

}  // namespace

// The build order matters: `_buildPage` makes `_primer` and `_column`, which the page keys and
// `_useEngine` need, and the first refresh touches nearly everything made here.
TaskListScreen::TaskListScreen(ProviderContainer& container, Router& router,
                               const RouteMatch& match, QWidget* parent)
    : QWidget(parent),
      _container(container),
      _router(router),
      _routeListId(listIdOf(match)),
      _query(match.location.query()),
      _filter(TaskFilter::fromQuery(_query)),
      _clock(container.read(screenClockProvider)) {
    setObjectName(QStringLiteral("task-list-screen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _buildBar();
    layout->addWidget(_bar);
    _stack = new QStackedLayout();
    layout->addLayout(_stack, 1);
    _progressPage = centered(new Spinner(32, this), this);
    _page = _buildPage();
    _missingPage = _buildMissing();
    for (QWidget* page : {_progressPage, _page, _missingPage}) {
        _stack->addWidget(page);
    }

    _addButton = new QPushButton(tr("Add task"), this);
    _addButton->setObjectName(QStringLiteral("add-task"));
    _addButton->setProperty("filled", true);
    _addButton->setMinimumHeight(48);
    _addButton->setIconSize(QSize(20, 20));
    _addButton->setCursor(Qt::PointingHandCursor);
    auto* shadow = new QGraphicsDropShadowEffect(_addButton);
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 3);
    shadow->setColor(QColor(0, 0, 0, 70));
    _addButton->setGraphicsEffect(shadow);
    _addButton->hide();
    _addPlace = new FloatingButtonPlace(_addButton, this, 16);
    connect(_addButton, &QPushButton::clicked, this, [this] { _runAddAction(); });
    _applyIcons();

    _undoActions = new UndoActions(_container, this);
    _keys = new PageKeys(
        this, _primer, [this] { return _runAddAction(); }, [this] { _focusSearch(); });
    // Rows are grouped by the current time, so they go stale when the day changes even if no task
    // does. The resume handler below does the same for time that passed while the app was in the
    // background.
    _midnight = std::make_unique<MidnightTimer>(_clock.now, _clock.timer(), [this] { refresh(); });
    _midnight->start();
    _lifecycleChanges = connect(_container.read(appLifecycleProvider).get(),
                                &AppLifecycle::resumedChanged, this, [this](bool resumed) {
                                    if (resumed) {
                                        refresh();
                                    }
                                });
    _engineSubscription = container.listen(todoSyncProvider, [this](const auto&) { _useEngine(); });
    _collapsedSubscription =
        container.listen(collapsedGroupsProvider, [this](const auto&) { refresh(); });
    // Fills the page from the engine that is there now; the listener above handles later
    // replacements. It comes last because it refreshes, which uses the stack, the add button's
    // place and the undo actions.
    _useEngine();
}

// `QObject` would cut these connections only in its own destructor, after this class's members are
// gone. Stopping the timer and disconnecting first keeps a late signal from running `refresh` on
// destroyed members.
TaskListScreen::~TaskListScreen() {
    _midnight->stop();
    disconnect(_lifecycleChanges);
    disconnect(_engineChanges);
}

void TaskListScreen::_buildBar() {
    _bar = new QWidget(this);
    _bar->setObjectName(QStringLiteral("app-bar"));
    _bar->setAttribute(Qt::WA_StyledBackground, true);
    _barLayout = new QHBoxLayout(_bar);
    _barLayout->setContentsMargins(8, 8, 8, 8);
    _barLayout->setSpacing(4);
    _listsButton = iconButton("lists-button", "list", tr("Your lists"), _bar);
    connect(_listsButton, &QToolButton::clicked, this,
            [this] { _router.go(QStringLiteral("/lists")); });
    _barLayout->addWidget(_listsButton);
    // Creates the title widget, although there is no text yet, so that it takes its place right
    // after the lists button.
    _setTitle(std::nullopt);
    _syncSpinner = new Spinner(20, _bar);
    _syncSpinner->hide();
    _barLayout->addWidget(_syncSpinner);
    _filterButton = iconButton("filter-button", "search", tr("Search and tags"), _bar);
    connect(_filterButton, &QToolButton::clicked, this, [this] { detach(_openFilterSheet()); });
    _barLayout->addWidget(_filterButton);
}

QWidget* TaskListScreen::_buildPage() {
    auto* page = new QWidget(this);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* column = new QWidget(page);
    _column = new QVBoxLayout(column);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    _primer = new KeyboardPrimerField(column);
    _column->addWidget(_primer);

    _filterNotice = new QWidget(column);
    _filterNotice->setObjectName(QStringLiteral("filter-active"));
    auto* notice = new QHBoxLayout(_filterNotice);
    notice->setContentsMargins(16, 2, 8, 2);
    auto* icon = new QLabel(_filterNotice);
    icon->setObjectName(QStringLiteral("filter-active-icon"));
    icon->setFixedSize(18, 18);
    notice->addWidget(icon);
    auto* text = new QLabel(tr("Some tasks are hidden by the filter"), _filterNotice);
    notice->addWidget(text, 1);
    auto* showAll = new QPushButton(tr("Show all"), _filterNotice);
    showAll->setObjectName(QStringLiteral("filter-show-all"));
    showAll->setFlat(true);
    // An empty filter goes through the same `_setFilter` as a change made in the side panel.
    connect(showAll, &QPushButton::clicked, this, [this] { _setFilter(TaskFilter()); });
    notice->addWidget(showAll);
    _filterNotice->hide();
    _column->addWidget(_filterNotice);

    _rows = new TaskRowsModel(this);
    _view = new TaskListView(column);
    _view->setRowsModel(_rows);
    _column->addWidget(_view, 1);
    connect(_view, &TaskListView::partActivated, this, &TaskListScreen::_onPart);
    connect(_view, &TaskListView::dropped, this, &TaskListScreen::_onDrop);
    connect(_view, &TaskListView::linkActivated, this,
            [this](const QUrl& url) { _container.read(linkOpenerProvider)(url); });
    connect(_view, &TaskListView::pulled, this, [this] { detach(_pullToSync()); });
    row->addWidget(column, 1);

    auto* divider = new QFrame(page);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setForegroundRole(QPalette::Mid);
    _divider = divider;
    row->addWidget(_divider);
    _side = new QWidget(page);
    _side->setObjectName(QStringLiteral("filter-side"));
    // The width is fixed, so all remaining space goes to the task column, which alone has a
    // stretch factor in this row.
    _side->setFixedWidth(kSidePanelWidth);
    auto* side = new QVBoxLayout(_side);
    side->setContentsMargins(0, 0, 0, 0);
    _sidePanel = new FilterPanel(_side);
    side->addWidget(_sidePanel);
    connect(_sidePanel, &FilterPanel::filterChanged, this, &TaskListScreen::_setFilter);
    row->addWidget(_side);
    _divider->hide();
    _side->hide();
    return page;
}

QWidget* TaskListScreen::_buildMissing() {
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    auto* text = new QLabel(tr("This list is no longer available."), box);
    text->setObjectName(QStringLiteral("list-missing"));
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    layout->addSpacing(12);
    auto* lists = new QPushButton(tr("Your lists"), box);
    lists->setObjectName(QStringLiteral("missing-your-lists"));
    lists->setProperty("filled", true);
    connect(lists, &QPushButton::clicked, this, [this] { _router.go(QStringLiteral("/lists")); });
    layout->addWidget(lists, 0, Qt::AlignHCenter);
    return centered(box, this);
}

// Rebuilds what holds a reference to the engine (banners, status button, loading page) when the
// engine is a different one, and refreshes in either case.
void TaskListScreen::_useEngine() {
    const std::shared_ptr<TodoSync> engine = _container.read(todoSyncProvider);
    // The second test also lets a null `_sync` through, so widgets left from an engine that is
    // gone are removed even when the provider has no new one to offer.
    if (engine.get() != _sync.data() || !_sync) {
        // The old connection must go first, or a replaced engine that is still alive would keep
        // refreshing this page.
        disconnect(_engineChanges);
        delete _banners;
        _banners = nullptr;
        delete _syncStatus;
        _syncStatus = nullptr;
        if (_loadingPage) {
            _stack->removeWidget(_loadingPage);
            delete _loadingPage;
            _loadingPage = nullptr;
        }
        _sync = engine.get();
        if (engine) {
            Router* router = &_router;
            _banners = new SyncBanners(
                *engine, [router] { router->push(QStringLiteral("/login")); },
                _primer->parentWidget());
            // Index 1 is just below the primer field and above the filter notice and the rows,
            // also when the banners are rebuilt later.
            _column->insertWidget(1, _banners);
            ProviderContainer* container = &_container;
            _syncStatus = new SyncStatusButton(
                *engine, [container] { return SyncStatusButton::accountOf(*container); },
                _clock.now, _bar);
            // Placed relative to the filter button, not appended, because the menu may already
            // stand at the end of the bar.
            _barLayout->insertWidget(_barLayout->indexOf(_filterButton) + 1, _syncStatus);
            _loadingPage = new LoadingBody(*engine, this);
            _stack->addWidget(_loadingPage);
            _engineChanges =
                connect(engine.get(), &TodoSync::changed, this, &TaskListScreen::refresh);
        }
    }
    refresh();
}

// Decides afresh from the engine's state what to show, so it can be called at any time and from
// any trigger.
void TaskListScreen::refresh() {
    // Cleared first, so the add button stays hidden and no old list can be added to unless
    // `_showPage` finds a writable list and sets the action again.
    _addAction = nullptr;
    if (!_sync) {
        _setMode(Mode::noEngine);
        return;
    }
    const std::optional<QString> id = _routeListId ? _routeListId : _sync->defaultListId();
    // The route may still hold an id that has since been replaced, so it is translated to the
    // current one before the lookup.
    const std::optional<TodoList> list = id ? _sync->list(_sync->currentListId(*id)) : std::nullopt;
    // A list not found during a sync may still arrive, so it counts as loading; only a loaded,
    // idle engine without the list leads to the missing page.
    if (!_sync->loaded() || (!list && _sync->syncing())) {
        _setMode(Mode::loading);
    } else if (!list) {
        _setMode(Mode::missing);
    } else {
        _showPage(*list);
        _followLocation(*list);
    }
}

// Applies everything that depends on the mode. For `Mode::page`, `_list` and `_addAction` must be
// set beforehand, since the menu is built from the one and the add button shows only with the
// other.
void TaskListScreen::_setMode(Mode mode) {
    _mode = mode;
    if (mode != Mode::page) {
        // Dropped so that the menu, built further down, offers no commands for a list that is no
        // longer on screen.
        _list.reset();
        _setTitle(std::nullopt);
        _setWindowTitle(0);
    }
    switch (mode) {
        case Mode::noEngine:
            _stack->setCurrentWidget(_progressPage);
            break;
        case Mode::loading:
            // `_loadingPage` exists here because `refresh` picks this mode only with an engine
            // set, and `_useEngine` creates the two together.
            _stack->setCurrentWidget(_loadingPage);
            break;
        case Mode::missing:
            _stack->setCurrentWidget(_missingPage);
            break;
        case Mode::page:
            _stack->setCurrentWidget(_page);
            break;
    }
    _listsButton->setVisible(mode != Mode::noEngine);
    _updateMenu();
    _addButton->setVisible(mode == Mode::page && _addAction);
    _applyWidth();
    _addPlace->place();
}

void TaskListScreen::_showPage(const TodoList& list) {
    _list = list;
    // Read once, so that grouping and row building agree even if midnight falls between them.
    const QDateTime now = _clock.now();
    const QString listId = list.id();
    const QList<Task> all = _sync->tasksFor(listId);
    QList<Task> shown;
    if (_filter.isActive()) {
        const auto matches = _filter.matcher();
        for (const Task& task : all) {
            if (matches(task)) {
                shown.append(task);
            }
        }
    } else {
        shown = all;
    }
    const QSet<QString> flipped = _container.read(collapsedGroupsProvider);
    TaskRows rows(groupTasks(shown, now), now,
                  [&](TaskGroup group) { return isExpanded(flipped, listId, group); });
    // Taken before `rows` is moved into the model. It counts from the filtered tasks, so hidden
    // ones are not part of the number in the titles.
    const qsizetype open = rows.openCount();

    const QModelIndex current = _view->currentIndex();
    std::optional<QString> selected;
    // The first part key of the current row identifies its task or heading. It has to be read
    // before `setRows` replaces the rows; afterwards the old index would point at other data.
    if (current.isValid()) {
        selected = _rows->data(current, TaskRowsModel::PartKeysRole).toStringList().value(0);
    }
    _rows->setRows(std::move(rows), list.canWrite());
    // `current` is a plain copy, so its row number is still the one from before the rebuild, or -1
    // if no row was current.
    _restoreCurrent(selected, current.row());
    // Judged by all tasks, not the shown ones: a list whose tasks are all filtered out gets no "No
    // tasks yet" hint.
    _view->setHint(!all.isEmpty()    ? QString()
                   : list.canWrite() ? tr("No tasks yet. Press N or choose Add task.")
                                     : tr("No tasks yet."));

    if (list.canWrite()) {
        _addAction = [this, listId] { detach(_add(listId, TaskGroup::now)); };
    }
    _setTitle(open > 0 ? QStringLiteral("%1 (%2)").arg(list.name()).arg(open) : list.name());
    _setWindowTitle(open);
    _updateFilterViews(all);
    _setMode(Mode::page);
}

void TaskListScreen::_restoreCurrent(const std::optional<QString>& key, int row) {
    // The current row follows its task or heading through the rebuild; when that is gone, or a
    // task was just checked off from it, the place stays, so keyboard work goes on from there.
    std::optional<int> target;
    // `_keepCurrentRow` works for one rebuild only: it skips the search by key, so the row number
    // decides.
    if (key && !std::exchange(_keepCurrentRow, false)) {
        target = _rows->rowOfKey(*key);
    }
    // Cleared again because the test above never reaches the exchange when there is no key.
    _keepCurrentRow = false;
    if (!target && row >= 0 && _rows->rowCount() > 0) {
        // Clamped to the last row: if row 4 was current and three rows remain, row 2 becomes
        // current. With no rows, or no earlier current row, nothing is selected.
        target = std::min(row, _rows->rowCount() - 1);
    }
    if (target) {
        _view->setCurrentIndex(_rows->index(*target));
    }
}

// Acts at most once, and only when the route names a list whose id differs from the one the engine
// now gives.
void TaskListScreen::_followLocation(const TodoList& list) {
    if (!_routeListId || *_routeListId == list.id() || _locationFollowed) {
        return;
    }
    // The list got the server's id: the location follows, and the page with all that is open
    // on it stays (see `shows`), so the filter stays too.
    _locationFollowed = true;
    const QString location = Location(paths::list(list.id()), _filter.toQuery()).toString();
    // Deferred to the event loop because this can run inside the constructor or an engine signal,
    // where replacing the location would re-enter the router. With `this` as context, the call is
    // dropped if the screen is destroyed first.
    QTimer::singleShot(0, this, [this, location] { _router.replace(location); });
}

// Both ids are translated to their current form, so a route with the old id and one with the
// server's id count as the same list. Without a list id on either side, or without an engine, the
// answer is false.
bool TaskListScreen::shows(const RouteMatch& match) const {
    const std::optional<QString> id = listIdOf(match);
    if (!id || !_routeListId || !_sync) {
        return false;
    }
    return _sync->currentListId(*id) == _sync->currentListId(*_routeListId);
}

void TaskListScreen::_setTitle(const std::optional<QString>& text) {
    // The test for `_title` lets the very first call through, when an empty text would otherwise
    // equal the empty `_titleText` and no widget would be made.
    if (_title && text == _titleText) {
        return;
    }
    _titleText = text;
    if (_title) {
        _title->setText(text);
        return;
    }
    _title = new AppTitle(text, false, _bar);
    _barLayout->insertWidget(1, _title, 1);
}

void TaskListScreen::_updateMenu() {
    // Built anew only when what it offers changes: the engine, or the list and its role.
    QString key;
    if (_sync) {
        // The key starts with the engine's address in hex; in page mode the list's id, role and
        // name follow, divided by bars. Renaming a list therefore rebuilds the menu, while a
        // changed task does not.
        key = QString::number(quintptr(_sync.data()), 16);
        if (_mode == Mode::page && _list) {
            key += QLatin1Char('|') + _list->id() + QLatin1Char('|') + _list->role() +
                   QLatin1Char('|') + _list->name();
        }
    }
    // An equal key is enough only if the menu exists, or if there is no engine and so no menu to
    // build.
    if (key == _menuKey && (_menu || !_sync)) {
        return;
    }
    _menuKey = key;
    if (_menu) {
        _barLayout->removeWidget(_menu);
        _menu->hide();
        // Hidden at once but destroyed only from the event loop, so a rebuild set off by one of
        // the menu's own actions does not delete it while its code is running.
        _menu->deleteLater();
    }
    if (!_sync) {
        return;
    }
    QList<MainMenuItem> extra;
    if (_mode == Mode::page && _list) {
        extra = listCommands(this, *_sync, *_list, _container.read(taskUndoStackProvider).get());
    }
    auto* menu = new AppMenu(_container, _router, *_sync, extra, _bar);
    if (!extra.isEmpty()) {
        // `findChild` matches by object name, so this relies on menu entries carrying their item's
        // `value` as object name. The undo actions are added only where there are list commands.
        _undoActions->addTo(menu->entries(),
                            menu->entries()->findChild<QAction*>(extra.first().value));
    }
    _menu = menu;
    _barLayout->addWidget(_menu);
}

void TaskListScreen::_setWindowTitle(qsizetype openCount) {
    // A hidden page must not overwrite the title of the page on screen. A refresh while hidden is
    // made up for in `showEvent`, which sets the title again.
    if (!isVisible()) {
        return;
    }
    const QString name = appName();
    // Remembered so that `hideEvent` can tell whether the window still carries this page's title.
    // Three open tasks give "(3) " before the app name, none gives the name alone.
    _shownTitle = openCount > 0 ? QStringLiteral("(%1) %2").arg(openCount).arg(name) : name;
    window()->setWindowTitle(_shownTitle);
}

// The side panel and the filter button stand in for each other: wide pages show the panel, narrow
// ones the button, plus a notice while a filter is active. Outside page mode all of them are
// hidden.
void TaskListScreen::_applyWidth() {
    _wide = width() >= kWideWidth;
    const bool page = _mode == Mode::page;
    _divider->setVisible(page && _wide);
    _side->setVisible(page && _wide);
    _filterButton->setVisible(page && !_wide);
    _filterNotice->setVisible(page && !_wide && _filter.isActive());
}

void TaskListScreen::_applyIcons() {
    const AppTheme theme = themeOf(palette());
    _listsButton->setIcon(themedIcon(QStringLiteral("list"), theme.onSurfaceVariant, 24));
    _addButton->setIcon(themedIcon(QStringLiteral("add"), theme.onPrimary, 20));
}

void TaskListScreen::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Icons are drawn in theme colours, so they follow a theme switch.
    if (event->type() == QEvent::PaletteChange && _addButton) {
        _applyIcons();
        _addPlace->place();
    }
}

void TaskListScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Kept because `_applyWidth` overwrites `_wide`. Only crossing `kWideWidth` refreshes the
    // rows; resizing within one layout just moves the add button.
    const bool wasWide = _wide;
    _applyWidth();
    if (_wide != wasWide && _mode == Mode::page) {
        // The side panel shows the filter and the tag counts only while it is there.
        refresh();
    }
    _addPlace->place();
}

void TaskListScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Sets the window title that `_setWindowTitle` skipped while the page was hidden, using the
    // open count of the rows already in the model.
    if (_mode == Mode::page) {
        _setWindowTitle(_rows->rows().openCount());
    } else {
        _setWindowTitle(0);
    }
    // Gives the list the keyboard only if nothing in the window has it, so a field in use keeps
    // its focus.
    if (!window()->focusWidget()) {
        _view->setFocus();
    }
    _addPlace->place();
}

void TaskListScreen::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Another page took the window: the count belongs to this page alone.
    if (!event->spontaneous() && window()->windowTitle() == _shownTitle) {
        window()->setWindowTitle(appName());
    }
}

}  // namespace velmora
