#pragma once

#include <QPointer>
#include <QWidget>

#include "core/providers/provider_container.h"
#include "core/router/route.h"

class QVBoxLayout;

namespace velmora {

class Router;
class TodoSync;

/// The page of a list place while its screen is not there yet: the title bar with the
/// session's way out (log out, or sign in for a guest), the sync banners, and the loading body
/// of the current store, or its lists once they are loaded.
class PendingPage : public QWidget {
public:
    PendingPage(ProviderContainer& container, Router& router, const RouteMatch& match,
                QWidget* parent = nullptr);

private:
    void _showStore();
    void _showContent();

    ProviderContainer& _container;
    Router& _router;
    QVBoxLayout* _body;
    QPointer<TodoSync> _sync;
    ProviderSubscription _storeChanges;
};

}  // namespace velmora
