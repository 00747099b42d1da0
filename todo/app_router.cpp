// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/app_router.h"

#include "auth/screens/login_screen.h"
#include "auth/screens/register_screen.h"
#include "auth/session/session_providers.h"
#include "core/navigation/last_location_provider.h"
#include "todo/features/lists_screen/lists_screen.h"
#include "todo/features/task_list/task_list_screen.h"
#include "todo/splash_page.h"

namespace velmora {

namespace {

// Decides which page a session may see and builds the router around that decision. A requested
// location goes through redirectFor, which answers with another location or with nothing to stay.
// While the session is unknown the request is parked on the splash page with its target in the
// `to` query, and leaveSplash reads that target back once a signed-in or guest session is known.
// routerProvider ties this together: a session change refreshes the router, and each change of the
// router may store the current page for the next start.
const QString splashPath = QStringLiteral("/splash");

bool isSignInPath(const QString& path) {
    return path == QStringLiteral("/login") || path == QStringLiteral("/register");
}

// The stored text is checked again on reading, so an entry such as "/login" is ignored rather than
// opened. Only its path is tested; the text itself is returned unaltered.
std::optional<QString> restorePage(const AuthState& state, const LastLocation& lastLocation) {
    const auto key = userKeyOf(state);
    if (!key) {
        return std::nullopt;
    }
    const auto stored = lastLocation.read(*key);
    if (stored && isRestorable(Location::parse(*stored).path())) {
        return stored;
    }
    return std::nullopt;
}

// An explicit target beats the remembered page, except "/", which counts as no particular wish. So
// `to=/lists/7` opens that list, while `to=/` or `to=/login` falls through to the remembered page,
// and to "/" if there is none.
std::optional<QString> leaveSplash(const AuthState& state, const Location& requested,
                                   const LastLocation& lastLocation) {
    if (const auto to = requested.queryValue(QStringLiteral("to"))) {
        const QString path = Location::parse(*to).path();
        if (isRestorable(path) && path != QStringLiteral("/")) {
            return *to;
        }
    }
    return restorePage(state, lastLocation).value_or(QStringLiteral("/"));
}

}  // namespace

std::optional<QString> userKeyOf(const AuthState& state) {
    return state.userId();
}

// The trailing slash in the prefix matters: "/lists/7" passes, "/listsold" does not.
bool isRestorable(const QString& path) {
    return path == QStringLiteral("/") || path == QStringLiteral("/lists") ||
           path.startsWith(QStringLiteral("/lists/"));
}

std::optional<QString> redirectFor(const AuthState& state, const Location& requested,
                                   const LastLocation& lastLocation) {
    const QString& path = requested.path();
    switch (state.status) {
        case AuthStatus::Unknown:
            // Without this exit the splash page would be redirected to itself again and again.
            if (path == splashPath) {
                return std::nullopt;
            }
            // The whole request is carried, query included, not just its path.
            return Location(splashPath, {{QStringLiteral("to"), requested.toString()}}).toString();
        case AuthStatus::SignedOut:
            return isSignInPath(path) ? std::nullopt : std::optional(QStringLiteral("/login"));
        case AuthStatus::SignedIn:
            if (isSignInPath(path)) {
                return QStringLiteral("/");
            }
            // Both kinds of session leave the splash page alike. Only a signed-in user is turned
            // away from the sign-in pages; a guest may open them.
            [[fallthrough]];
        case AuthStatus::Guest:
            if (path == splashPath) {
                return leaveSplash(state, requested, lastLocation);
            }
            return std::nullopt;
    }
    return std::nullopt;
}

QList<Route> appRoutes(ProviderContainer& container) {
    // The page builders keep this pointer, so the container must outlive the routes.
    ProviderContainer* c = &container;
    return {
        {splashPath,
         [](const RouteMatch&, Router&, QWidget* parent) { return new SplashPage(parent); }},
        {QStringLiteral("/login"),
         [c](const RouteMatch&, Router& router, QWidget* parent) {
             return new LoginScreen(*c, router, parent);
         }},
        {QStringLiteral("/register"),
         [c](const RouteMatch&, Router& router, QWidget* parent) {
             return new RegisterScreen(*c, router, parent);
         }},
        {QStringLiteral("/"),
         [c](const RouteMatch& m, Router& router, QWidget* parent) {
             return new TaskListScreen(*c, router, m, parent);
         }},
        {QStringLiteral("/lists"),
         [c](const RouteMatch&, Router& router, QWidget* parent) {
             return new ListsScreen(*c, router, parent);
         }},
        {QStringLiteral("/lists/:listId"),
         [c](const RouteMatch& m, Router& router, QWidget* parent) {
             return new TaskListScreen(*c, router, m, parent);
         }},
    };
}

const Provider<std::shared_ptr<Router>> routerProvider(
    QStringLiteral("routerProvider"), [](Ref& ref) {
        ProviderContainer* c = &ref.container();
        // Session and last location are read at each call, so the rules never work on values
        // captured when the router was built.
        auto redirect = [c](const Location& requested) {
            return redirectFor(c->read(authProvider), requested, *c->read(lastLocationProvider));
        };
        auto router = std::make_shared<Router>(appRoutes(*c), redirect);
        // The callbacks hold the router weakly. A shared pointer in a slot connected to the router
        // itself would form a cycle and keep it alive for good.
        std::weak_ptr<Router> weak = router;
        ref.listen(authProvider, [weak](const AuthState&) {
            if (auto r = weak.lock()) {
                r->refresh();
            }
        });
        auto remember = [c, weak] {
            const auto r = weak.lock();
            const auto key = userKeyOf(c->read(authProvider));
            // Nothing is stored without a user key, nor for the splash and sign-in pages. Only the
            // path is written, so a query is not remembered.
            if (r && key && isRestorable(r->location().path())) {
                c->read(lastLocationProvider)->write(*key, r->location().path());
            }
        };
        QObject::connect(router.get(), &Router::changed, router.get(), remember);
        return router;
    });

}  // namespace velmora
