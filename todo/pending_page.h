#pragma once

#include <QWidget>

#include "core/providers/provider_container.h"
#include "core/router/route.h"

namespace velmora {

class Router;

/// The page of a list place while its screen is loading: the title bar, the session's way
/// out (log out, or sign in for a guest) and a spinner.
class PendingPage : public QWidget {
public:
    PendingPage(ProviderContainer& container, Router& router, const RouteMatch& match,
                QWidget* parent = nullptr);
};

}  // namespace velmora
