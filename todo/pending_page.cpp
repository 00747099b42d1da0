#include "todo/pending_page.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "auth/session/session_providers.h"
#include "core/router/router.h"
#include "core/widgets/app_title.h"
#include "core/widgets/spinner.h"

namespace velmora {

PendingPage::PendingPage(ProviderContainer& container, Router& router, const RouteMatch& match,
                         QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("pending-page"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("app-bar"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(16, 12, 16, 12);
    const QString listId = match.params.value(QStringLiteral("listId"));
    barLayout->addWidget(
        new AppTitle(listId.isEmpty() ? QStringLiteral("Velmora Todo") : listId, true, bar), 1);
    const bool guest = container.read(authProvider).status == AuthStatus::Guest;
    auto* session =
        new QPushButton(guest ? QStringLiteral("Sign in") : QStringLiteral("Log out"), bar);
    session->setObjectName(guest ? QStringLiteral("menu-sign-in") : QStringLiteral("menu-logout"));
    session->setFlat(true);
    ProviderContainer* c = &container;
    Router* r = &router;
    connect(session, &QPushButton::clicked, this, [c, r, guest] {
        if (guest) {
            r->push(QStringLiteral("/login"));
        } else {
            c->notifier(authProvider).logout();
        }
    });
    barLayout->addWidget(session);
    layout->addWidget(bar);
    layout->addStretch();
    layout->addWidget(new Spinner(36, this), 0, Qt::AlignCenter);
    layout->addStretch();
}

}  // namespace velmora
