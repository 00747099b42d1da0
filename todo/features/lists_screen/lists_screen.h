// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

#include "core/providers/provider_container.h"
#include "todo/features/lists_screen/list_tile.h"

class QHBoxLayout;
class QPushButton;
class QStackedWidget;

namespace velmora {

class FloatingButtonPlace;

class KeyboardPrimerField;
class ListTiles;
class Router;
class TodoList;
class TodoSync;

/// The page at "/lists": every list of the current user with the number of tasks still to do.
/// A list opens with a click; "New list" creates one; each tile's menu shares, renames or
/// deletes its list. Everything goes through the current engine, but sharing, which calls the
/// server's list members directly.
class ListsScreen : public QWidget {
    Q_OBJECT

public:
    static constexpr int maxOwnedLists = 100;
    static constexpr int maxSharedPeople = 10;
    static constexpr const char* listLimitMessage =
        QT_TR_NOOP("You can have at most 100 lists. Delete one to make room.");
    static constexpr const char* defaultListMessage =
        QT_TR_NOOP("This is your default todo list, which can't be deleted.");
    static constexpr const char* sharingOfflineMessage =
        QT_TR_NOOP("Sharing needs a connection. Try again once you are online.");

    ListsScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);
    ~ListsScreen() override;

protected:
private:
    // Showing the engine (lists_screen.cpp).
    void _showStore();
    void _showBar();
    void _queueRefresh();
    void _refresh();
    QList<ListTileData> _tileData() const;
    void _scheduleMidnight();
    void _openList(const QString& listId);
    QCoro::Task<void> _pullToSync();

    // The list actions (lists_screen_actions.cpp).
    void _runAction(const QString& listId, const QString& action);
    QCoro::Task<void> _newList();
    QCoro::Task<void> _rename(QString listId);
    QCoro::Task<void> _delete(QString listId);
    QCoro::Task<void> _share(QString listId);
    QCoro::Task<std::optional<QString>> _askName(QString title, QString actionLabel,
                                                 QString initial);
    /// The screen is still there and still shows `sync` after a wait.
    static bool _stillShows(const QPointer<ListsScreen>& self, const QPointer<TodoSync>& sync);

    ProviderContainer& _container;
    Router& _router;
    // Watched, not owned: the provider ends the engine on sign-out, and the screen lets go.
    QPointer<TodoSync> _sync;
    ProviderSubscription _storeChanges;
    QMetaObject::Connection _syncChanges;

    QHBoxLayout* _bar;
    QWidget* _title = nullptr;
    QWidget* _menu = nullptr;
    QWidget* _syncStatus = nullptr;
    // Shown in the bar while a sync the user asked for runs.
    QWidget* _syncSpinner = nullptr;
    KeyboardPrimerField* _primer;
    QStackedWidget* _body;
    QWidget* _waiting;
    QWidget* _loading = nullptr;
    QWidget* _content = nullptr;
    ListTiles* _tiles = nullptr;
    QPushButton* _newListButton;
    FloatingButtonPlace* _newListPlace;
    bool _refreshQueued = false;
    QTimer _midnight;
};

}  // namespace velmora
