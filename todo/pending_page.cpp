/*
 * Builds a page with a title bar above a body that follows the sync store. A change of the
 * provider leads to _showStore, which clears the body, puts the banners in and connects to the
 * store's changed signal. That signal leads to _showContent, which replaces only what lies below
 * the banners with a loading view or the list names. The body layout must exist before either of
 * them runs.
 */
#include "todo/pending_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "auth/session/session_providers.h"
#include "core/router/router.h"
#include "core/widgets/app_title.h"
#include "todo/features/offline/todo_sync_providers.h"
#include "todo/features/task_list/loading_body.h"
#include "todo/features/task_list/sync_banners.h"

namespace velmora {

namespace {

QWidget* titleBar(ProviderContainer& container, Router& router, const QString& title,
                  QWidget* parent) {
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("app-bar"));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(new AppTitle(title, true, bar), 1);
    // Read once while the bar is built, so the label, the object name and the click action always
    // belong to the same state.
    const bool guest = container.read(authProvider).status == AuthStatus::Guest;
    auto* session =
        new QPushButton(guest ? QStringLiteral("Sign in") : QStringLiteral("Log out"), bar);
    session->setObjectName(guest ? QStringLiteral("menu-sign-in") : QStringLiteral("menu-logout"));
    session->setFlat(true);
    ProviderContainer* c = &container;
    Router* r = &router;
    // The bar is the context object, so the connection ends with it; the container and the router
    // are held as plain pointers and must live at least as long.
    QObject::connect(session, &QPushButton::clicked, bar, [c, r, guest] {
        if (guest) {
            r->push(QStringLiteral("/login"));
        } else {
            c->notifier(authProvider).logout();
        }
    });
    layout->addWidget(session);
    return bar;
}

// A layout item does not own its widget, so both are deleted. An item without a widget yields
// null, which delete accepts.
void clear(QVBoxLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

}  // namespace

PendingPage::PendingPage(ProviderContainer& container, Router& router, const RouteMatch& match,
                         QWidget* parent)
    : QWidget(parent), _container(container), _router(router) {
    setObjectName(QStringLiteral("pending-page"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A route without this parameter gives empty text, and the title falls back to the program's
    // name.
    const QString listId = match.params.value(QStringLiteral("listId"));
    layout->addWidget(titleBar(container, router,
                               listId.isEmpty() ? QStringLiteral("Velmora Todo") : listId, this));
    _body = new QVBoxLayout();
    layout->addLayout(_body, 1);
    // The callback ignores the value it is given, since _showStore reads the provider itself. The
    // direct call afterwards fills the page for the first time.
    _storeChanges = container.listen(todoSyncProvider, [this](const auto&) { _showStore(); });
    _showStore();
}

void PendingPage::_showStore() {
    // The old widgets were built on the previous store, so they go before _sync is changed.
    clear(_body);
    const auto sync = _container.read(todoSyncProvider);
    // Null when there is no store; the body then stays empty and _showContent returns at once.
    _sync = sync.get();
    if (!sync) {
        return;
    }
    Router* router = &_router;
    _body->addWidget(new SyncBanners(
        *sync, [router] { router->push(QStringLiteral("/login")); }, this));
    // This may run again with the same store. A second connection would rebuild the content twice
    // per change, and the unique flag prevents that.
    connect(sync.get(), &TodoSync::changed, this, &PendingPage::_showContent, Qt::UniqueConnection);
    _showContent();
}

void PendingPage::_showContent() {
    if (!_sync) {
        return;
    }
    // The banners stay at the top; only what is below them follows the store.
    while (_body->count() > 1) {
        // Index 1 is taken each time because the later items move up.
        QLayoutItem* item = _body->takeAt(1);
        delete item->widget();
        delete item;
    }
    if (!_sync->loaded()) {
        // Stays until a later changed signal finds the store loaded and replaces it.
        _body->addWidget(new LoadingBody(*_sync, this), 1);
        return;
    }
    auto* lists = new QListWidget(this);
    lists->setObjectName(QStringLiteral("lists-preview"));
    lists->setFrameShape(QFrame::NoFrame);
    for (const TodoList& list : _sync->lists()) {
        lists->addItem(list.name());
    }
    _body->addWidget(lists, 1);
}

}  // namespace velmora
