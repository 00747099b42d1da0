// SPDX-License-Identifier: GPL-3.0-or-later
#include <QPushButton>

#include "core/api/api_exception.h"
#include "core/async/detach.h"
#include "core/router/router.h"
#include "core/widgets/keyboard_primer_field.h"
#include "core/widgets/name_dialog.h"
#include "core/widgets/snack_bar.h"
#include "todo/features/lists_screen/confirm_dialog.h"
#include "todo/features/lists_screen/lists_screen.h"
#include "todo/features/lists_screen/share_dialog.h"
#include "todo/features/offline/todo_sync.h"
#include "todo/features/offline/todo_sync_providers.h"

namespace velmora {

namespace {

// Carries out what the user picks on the lists screen: adding, renaming, deleting and sharing a
// list. _runAction turns a menu choice into a coroutine. Each of these takes guarded pointers to
// the engine and the screen before its first wait and checks them afterwards, since a dialog or a
// server call leaves time for the user to sign out or leave. Creating, renaming and deleting go
// through the engine, while sharing first syncs and then calls the repository directly.
const QString kLocalPrefix = QStringLiteral("local:");

// Calls are made before they are awaited throughout: GCC 12 may destroy temporaries of a co_await
// expression twice.

// Free coroutines with their arguments by value: the dialog may outlive any lambda's captures.
QCoro::Task<QList<TodoMember>> membersOf(std::shared_ptr<TodoRepository> repository,
                                         QString listId) {
    // The coroutine's own shared_ptr keeps the repository alive until the answer is in, whoever
    // else lets go of it.
    auto loading = repository->members(std::move(listId));
    co_return co_await std::move(loading);
}

QCoro::Task<void> shareWith(std::shared_ptr<TodoRepository> repository, QString listId,
                            QString email) {
    auto sharing = repository->share(std::move(listId), std::move(email));
    co_await std::move(sharing);
}

QCoro::Task<void> revokeFrom(std::shared_ptr<TodoRepository> repository, QString listId,
                             QString userId) {
    auto revoking = repository->revoke(std::move(listId), std::move(userId));
    co_await std::move(revoking);
}

}  // namespace

// Static, so it can be called when the screen is already gone. `self` is tested before it is
// followed, and comparing engines stops a name typed for one account from being applied after
// another has signed in.
bool ListsScreen::_stillShows(const QPointer<ListsScreen>& self, const QPointer<TodoSync>& sync) {
    return self && sync && self->_sync == sync;
}

void ListsScreen::_runAction(const QString& listId, const QString& action) {
    // Compares the text, not the pointers. An unknown action falls through and does nothing.
    if (action == QLatin1String(ListTile::shareAction)) {
        detach(_share(listId));
    } else if (action == QLatin1String(ListTile::renameAction)) {
        // Before the menu closes, so typing goes straight on into the name field.
        _primer->setFocus();
        detach(_rename(listId));
    } else if (action == QLatin1String(ListTile::deleteAction)) {
        detach(_delete(listId));
    }
}

QCoro::Task<void> ListsScreen::_newList() {
    const QPointer<TodoSync> sync = _sync;
    // The limit below counts the lists, so they must be loaded.
    if (!sync || !sync->loaded()) {
        co_return;
    }
    QPointer<ListsScreen> self(this);
    if (sync->isGuest()) {
        auto asking = confirm(
            this, {tr("Sign in to add lists"),
                   tr("Lists you create are kept on the server, so you need an account to make "
                      "more than one."),
                   tr("Not now"), tr("Sign in"), QStringLiteral("guest-lists-sign-in")});
        const bool signIn = co_await std::move(asking);
        // Only the screen matters here, as the guest's engine is not used again.
        if (signIn && self) {
            _router.push(QStringLiteral("/login"));
        }
        co_return;
    }
    const QList<TodoList> lists = sync->lists();
    // Lists shared by others do not count: with 99 owned and 5 shared a new one is allowed, with
    // 100 owned it is not.
    const auto owned = std::count_if(lists.cbegin(), lists.cend(),
                                     [](const TodoList& list) { return list.isOwner(); });
    if (owned >= maxOwnedLists) {
        SnackBar::showMessage(this, tr(listLimitMessage));
        co_return;
    }
    // Before the dialog opens, so typing can start at once, as for renaming.
    _primer->setFocus();
    auto asking = _askName(tr("New list"), tr("Create"), {});
    const std::optional<QString> name = co_await std::move(asking);
    // No name means the dialog was cancelled.
    if (!name || !_stillShows(self, sync)) {
        co_return;
    }
    // Opens the new list only when the engine returns an id; otherwise the screen stays as it is.
    if (const std::optional<QString> id = sync->createList(*name)) {
        _openList(*id);
    }
}

QCoro::Task<void> ListsScreen::_rename(QString listId) {
    const QPointer<TodoSync> sync = _sync;
    // Held by value, so the name is still there to prefill the dialog whatever the engine does
    // next.
    const std::optional<TodoList> list = sync ? sync->list(listId) : std::nullopt;
    if (!list) {
        co_return;
    }
    QPointer<ListsScreen> self(this);
    auto asking = _askName(tr("Rename list"), tr("Save"), list->name());
    const std::optional<QString> name = co_await std::move(asking);
    if (!name || !_stillShows(self, sync)) {
        co_return;
    }
    // A list made here may have reached the server while the dialog was open.
    sync->renameList(sync->currentListId(listId), *name);
}

// Shared by creating and renaming, which differ only in the title, the button and the initial
// text. Nothing touches the screen after the wait, so it may close meanwhile.
QCoro::Task<std::optional<QString>> ListsScreen::_askName(QString title, QString actionLabel,
                                                          QString initial) {
    auto asking = NameDialog::ask(
        this, {title, actionLabel, initial, QStringLiteral("list-name"),
               QStringLiteral("list-name-save"), tr("Home"), 100, TextCapitalization::Sentences});
    co_return co_await std::move(asking);
}

QCoro::Task<void> ListsScreen::_delete(QString listId) {
    const QPointer<TodoSync> sync = _sync;
    const std::optional<TodoList> list = sync ? sync->list(listId) : std::nullopt;
    if (!list) {
        co_return;
    }
    // Refused before asking, so nobody confirms a deletion that cannot happen.
    if (list->id() == sync->defaultListId()) {
        SnackBar::showMessage(this, tr(defaultListMessage));
        co_return;
    }
    QPointer<ListsScreen> self(this);
    auto asking = confirm(
        this,
        {tr("Delete \"%1\"?").arg(list->name()),
         tr("Its tasks are deleted too, for everyone it is shared with. This cannot be undone."),
         tr("Cancel"), tr("Delete"), QStringLiteral("confirm-delete-list"), true});
    const bool yes = co_await std::move(asking);
    if (!yes || !_stillShows(self, sync)) {
        co_return;
    }
    // Filled in the handlers and shown once below, so both kinds of failure pass the same check
    // that the screen still shows this engine. Exceptions of other types leave the coroutine.
    std::optional<QString> failure;
    try {
        auto deleting = sync->deleteList(list->id());
        co_await std::move(deleting);
    } catch (const ApiException& e) {
        // The server can refuse for the same reason as the check above; the user then reads the
        // same message.
        failure = e.code() == QLatin1String("todo_default_list")
                      ? tr(defaultListMessage)
                      : tr("Could not delete the list: ") + e.message();
    } catch (const TimeoutException&) {
        failure = tr("Could not delete the list: the server did not answer.");
    }
    if (failure && _stillShows(self, sync)) {
        SnackBar::showMessage(this, *failure);
    }
}

QCoro::Task<void> ListsScreen::_share(QString listId) {
    const QPointer<TodoSync> sync = _sync;
    if (!sync) {
        co_return;
    }
    QPointer<ListsScreen> self(this);
    // A list made here reaches the server first.
    auto syncing = sync->sync();
    co_await std::move(syncing);
    if (!_stillShows(self, sync)) {
        co_return;
    }
    // Looked up after the sync, which may have replaced a local id with the server's. The id from
    // the menu may be the old one.
    const QString id = sync->currentListId(listId);
    const std::optional<TodoList> list = sync->list(id);
    // The sync may also have removed the list.
    if (!list) {
        co_return;
    }
    // A failed contact does not throw from sync(), so it is tested here. An id that still starts
    // with the prefix, such as "local:7", is one the server does not know yet.
    if (sync->offline() || id.startsWith(kLocalPrefix)) {
        SnackBar::showMessage(this, tr(sharingOfflineMessage));
        co_return;
    }
    const auto repository = _container.read(todoRepositoryProvider);
    ListShareOptions options;
    options.listName = list->name();
    // Someone the list is shared with can open the dialog but gets no right to manage it.
    options.canManage = list->isOwner();
    options.maxMembers = maxSharedPeople;
    // Each callback holds its own copy of the repository and of the current id, so it does not
    // rely on this coroutine's variables.
    options.loadMembers = [repository, id] { return membersOf(repository, id); };
    options.onShare = [repository, id](QString email) {
        return shareWith(repository, id, std::move(email));
    };
    options.onRemove = [repository, id](QString userId) {
        return revokeFrom(repository, id, std::move(userId));
    };
    auto shown = showListShareDialog(this, std::move(options));
    co_await std::move(shown);
}

}  // namespace velmora
