// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/lists_screen/lists_screen.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/app_name.h"
#include "core/async/detach.h"
#include "core/router/paths.h"
#include "core/router/router.h"
#include "core/widgets/app_title.h"
#include "core/widgets/floating_button.h"
#include "core/widgets/icons.h"
#include "core/widgets/keyboard_primer_field.h"
#include "core/widgets/spinner.h"
#include "todo/features/lists_screen/list_tiles.h"
#include "todo/features/lists_screen/to_do_count.h"
#include "todo/features/model_base/calendar_days.h"
#include "todo/features/offline/todo_sync.h"
#include "todo/features/offline/todo_sync_providers.h"
#include "todo/features/shell/app_menu.h"
#include "todo/features/shell/loading_body.h"
#include "todo/features/shell/sync_banners.h"
#include "todo/features/shell/sync_status_button.h"
#include "todo/features/todo_api/lists_log.h"

namespace velmora {

namespace {

// Shows the lists of the current sync engine and follows both the engine's changes and the
// calendar. _showStore runs for each new engine: it drops the widgets tied to the old one, builds
// the bar, banners and tiles again and connects them. _refresh then picks the waiting, loading or
// content page and fills the tiles. Engine changes reach it through _queueRefresh, the midnight
// timer calls it directly. `_sync` can become null at any time, so code that uses it after a wait
// must check it again.
constexpr int kButtonMargin = 16;

// Adding `child` to the layout makes the new page its parent, so a child made without one is still
// owned. The alignment keeps it at its own size instead of stretching it.
QWidget* centred(QWidget* child, QWidget* parent) {
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(child, 0, Qt::AlignCenter);
    return page;
}

}  // namespace

ListsScreen::ListsScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent), _container(container), _router(router) {
    setObjectName(QStringLiteral("lists-screen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("app-bar"));
    bar->setAttribute(Qt::WA_StyledBackground, true);
    _bar = new QHBoxLayout(bar);
    _bar->setContentsMargins(16, 8, 8, 8);
    _bar->setSpacing(8);
    _syncSpinner = new Spinner(20, bar);
    _syncSpinner->setObjectName(QStringLiteral("lists-syncing"));
    _syncSpinner->hide();
    _bar->addWidget(_syncSpinner);
    layout->addWidget(bar);
    _primer = new KeyboardPrimerField(this);
    layout->addWidget(_primer);
    _body = new QStackedWidget(this);
    _waiting = centred(new Spinner(36), _body);
    _body->addWidget(_waiting);
    layout->addWidget(_body, 1);

    _newListButton = new QPushButton(tr("New list"), this);
    _newListButton->setObjectName(QStringLiteral("new-list-button"));
    _newListButton->setProperty("filled", true);
    _newListButton->setIcon(
        themedIcon(QStringLiteral("add"), palette().color(QPalette::HighlightedText)));
    _newListButton->setAutoDefault(false);
    _newListButton->setCursor(Qt::PointingHandCursor);
    _newListButton->setToolTip(tr("New list (Ctrl+N)"));
    _newListButton->setAccessibleName(tr("New list"));
    connect(_newListButton, &QPushButton::clicked, this, [this] { detach(_newList()); });
    _newListPlace = new FloatingButtonPlace(_newListButton, this, kButtonMargin, QSize(120, 48));
    auto* shortcut = new QShortcut(QKeySequence::New, this);
    // Works only while the focus is on this screen or a widget inside it.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, _newListButton, [this] {
        // The button is hidden until the lists are loaded, and the shortcut must not get round
        // that. Going through click() keeps one path for both.
        if (_newListButton->isVisible()) {
            _newListButton->click();
        }
    });

    // Single shot because the wait differs each time; the handler arms it again.
    _midnight.setSingleShot(true);
    connect(&_midnight, &QTimer::timeout, this, [this] {
        _refresh();
        _scheduleMidnight();
    });
    _scheduleMidnight();

    // Comes last, because _showStore uses the bar, the stack, the button and its placement. The
    // listener handles later engines, the direct call the present one.
    _storeChanges = container.listen(todoSyncProvider, [this](const auto&) { _showStore(); });
    _showStore();
}

ListsScreen::~ListsScreen() = default;

void ListsScreen::_showStore() {
    // Cut first, or an old engine that still lives would go on queueing redraws. On the first run
    // the connection is empty and this does nothing.
    disconnect(_syncChanges);
    _sync = _container.read(todoSyncProvider).get();
    // The banners, the loading body and the tiles belong to one engine.
    delete _loading;
    delete _content;
    _loading = nullptr;
    _content = nullptr;
    // The tiles are a child of `_content` and went with it, so the pointer is only cleared.
    _tiles = nullptr;
    _showBar();
    if (_sync) {
        _loading = new LoadingBody(*_sync, _body);
        _body->addWidget(_loading);
        _content = new QWidget(_body);
        auto* column = new QVBoxLayout(_content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // The callback holds the router alone and not the screen.
        Router* router = &_router;
        column->addWidget(new SyncBanners(
            *_sync, [router] { router->push(QStringLiteral("/login")); }, _content));
        _tiles = new ListTiles(_content);
        column->addWidget(_tiles, 1);
        connect(_tiles, &ListTiles::opened, this, &ListsScreen::_openList);
        // The rename action gives the primer its focus back in _runAction.
        connect(_tiles, &ListTiles::actionsOpening, this, [this] { _primer->clearFocus(); });
        connect(_tiles, &ListTiles::actionChosen, this, &ListsScreen::_runAction);
        connect(_tiles, &ListTiles::pulled, this, [this] { detach(_pullToSync()); });
        _body->addWidget(_content);
        // Kept so that the next _showStore can disconnect exactly this connection.
        _syncChanges = connect(_sync, &TodoSync::changed, this, &ListsScreen::_queueRefresh);
    }
    // Needed without an engine too, to bring up the waiting page and hide the button.
    _refresh();
}

void ListsScreen::_showBar() {
    delete _title;
    delete _menu;
    delete _syncStatus;
    _menu = nullptr;
    _syncStatus = nullptr;
    // No engine yet: the product word alone.
    _title = _sync ? new AppTitle(appName(), true) : new AppTitle();
    // The spinner is made once and stays in the bar. Inserting at 0 puts the title before it and
    // addWidget puts the others after it, which gives title, spinner, status, menu after every
    // rebuild.
    _bar->insertWidget(0, _title, 1);
    if (_sync) {
        ProviderContainer* container = &_container;
        _syncStatus = new SyncStatusButton(
            *_sync, [container] { return SyncStatusButton::accountOf(*container); }, {},
            _bar->parentWidget());
        _bar->addWidget(_syncStatus);
        _menu = new AppMenu(_container, _router, *_sync, {});
        _bar->addWidget(_menu);
    }
}

void ListsScreen::_queueRefresh() {
    // An engine change often comes in a burst (a sync run); one redraw covers them all.
    if (_refreshQueued) {
        return;
    }
    _refreshQueued = true;
    // Runs from the event loop after the current signals are done; Qt drops the call if the screen
    // is destroyed first.
    QMetaObject::invokeMethod(this, &ListsScreen::_refresh, Qt::QueuedConnection);
}

void ListsScreen::_refresh() {
    // Cleared before the work, so a change that arrives during the redraw queues another one.
    _refreshQueued = false;
    // True only with an engine, and _showStore builds `_tiles` whenever there is one, so the block
    // below needs no null checks.
    const bool loaded = _sync && _sync->loaded();
    _body->setCurrentWidget(!_sync ? _waiting : loaded ? _content : _loading);
    _newListButton->setVisible(loaded);
    if (loaded) {
        _tiles->setTiles(_tileData());
        _newListPlace->place();
    }
}

QList<ListTileData> ListsScreen::_tileData() const {
    const qint64 today = localDayOf(QDateTime::currentDateTime());
    const QHash<QString, qsizetype> counts = toDoCounts(*_sync, today);
    const bool actions = !_sync->isGuest();
    QList<ListTileData> tiles;
    for (const TodoList& list : _sync->lists()) {
        // value() gives 0 for a list that has no entry in the counts. A guest's tiles get no
        // actions menu.
        tiles.append({list.id(), list.name(), counts.value(list.id()), list.isOwner(), actions});
    }
    return tiles;
}

void ListsScreen::_scheduleMidnight() {
    // The counts follow the calendar: a task may become available when the day changes.
    const QDateTime now = QDateTime::currentDateTime();
    // One second past midnight, so the date has surely changed when the counts are taken. At
    // 23:59:30 the wait is 31 seconds.
    const QDateTime next = QDateTime(now.date().addDays(1), QTime(0, 0)).addSecs(1);
    // The lower bound prevents a zero or negative wait, the upper one keeps the value well inside
    // an int. On a 25-hour day the timer fires early, redraws the same day and is armed again for
    // the rest.
    _midnight.start(int(std::clamp<qint64>(now.msecsTo(next), 1000, 24 * 3600 * 1000)));
}

void ListsScreen::_openList(const QString& listId) {
    _router.go(paths::list(listId));
}

QCoro::Task<void> ListsScreen::_pullToSync() {
    // A local copy, because `_sync` may point to another engine once the wait is over.
    const QPointer<TodoSync> sync = _sync;
    // The visible spinner also serves as the "already running" mark, so a second pull during a
    // sync does nothing.
    if (!sync || _syncSpinner->isVisible()) {
        co_return;
    }
    QPointer<ListsScreen> self(this);
    _syncSpinner->show();
    try {
        // A failed contact shows in the banners; only a local fault comes out here.
        auto syncing = sync->sync();
        co_await std::move(syncing);
    } catch (const std::exception& e) {
        qCWarning(lcLists) << "sync failed:" << e.what();
    }
    // The screen may have been closed during the sync.
    if (self) {
        _syncSpinner->hide();
    }
}

}  // namespace velmora
