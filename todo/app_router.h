// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>

#include "auth/session/auth_state.h"
#include "core/navigation/last_location.h"
#include "core/providers/provider.h"
#include "core/router/router.h"

namespace velmora {

/// The path a session's pages are remembered under: "guest", the user's id, or nothing.
std::optional<QString> userKeyOf(const AuthState& state);

/// Whether a path may be reopened at the next start: "/", "/lists" or a list's page.
bool isRestorable(const QString& path);

/// Where the session allows `requested` to go instead, or nothing to stay.
std::optional<QString> redirectFor(const AuthState& state, const Location& requested,
                                   const LastLocation& lastLocation);

/// The app's routes and their pages.
QList<Route> appRoutes(ProviderContainer& container);

/// The router: re-runs its rules on every change of session and remembers list pages.
extern const Provider<std::shared_ptr<Router>> routerProvider;

}  // namespace velmora
