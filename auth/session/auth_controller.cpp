// SPDX-License-Identifier: GPL-3.0-or-later
#include "auth/session/auth_controller.h"

#include <QTimer>

#include "auth/auth_log.h"
#include "auth/session/session_providers.h"
#include "core/api/api_base_url.h"
#include "core/api/server_address.h"

namespace velmora {

// Turns the outcome of repository calls into the session state that screens read and listen to.
// build() starts at unknown and schedules restoreSession(), which settles it as signed in or
// signed out; later calls move it on. Each coroutine that waits takes a watch on _lifetime first
// and tests it before touching the state, because the controller may be gone by then.
AuthController::AuthController() = default;

AuthController::~AuthController() = default;

AuthState AuthController::build() {
    const Lifetime::Watch alive = _lifetime.watch();
    // Restoring reads providers and may set the state, so it never runs inside build.
    QTimer::singleShot(0, [this, alive] {
        // The timer has no context object to cancel it, so the watch must be tested before `this`
        // is used.
        if (alive) {
            restoreSession();
        }
    });
    return AuthState::unknown();
}

QCoro::Task<void> AuthController::restoreSession() {
    const Lifetime::Watch alive = _lifetime.watch();
    std::optional<User> user;
    try {
        user = co_await ref().read(authRepositoryProvider)->restoreSession();
    } catch (const std::exception& e) {
        // A malformed answer must not leave the splash page waiting for good.
        qCWarning(lcAuth) << "the stored session could not be checked:" << e.what();
    }
    if (!alive) {
        co_return;
    }
    // An exception above leaves `user` empty, so a failed check and a missing session both end as
    // signed out.
    setState(user ? AuthState::signedIn(*user) : AuthState::signedOut());
}

QCoro::Task<void> AuthController::login(QString email, QString password) {
    const Lifetime::Watch alive = _lifetime.watch();
    // A failure leaves the coroutine here, before setState(). The repository is read anew for each
    // call, not kept from an earlier one.
    User user = co_await ref().read(authRepositoryProvider)->login(email, password);
    if (alive) {
        setState(AuthState::signedIn(user));
    }
}

QCoro::Task<void> AuthController::registerUser(QString email, QString password) {
    const Lifetime::Watch alive = _lifetime.watch();
    User user = co_await ref().read(authRepositoryProvider)->registerUser(email, password);
    if (alive) {
        setState(AuthState::signedIn(user));
    }
}

QCoro::Task<void> AuthController::logout() {
    co_await _signOut(false);
}

QCoro::Task<void> AuthController::logoutEverywhere() {
    co_await _signOut(true);
}

QCoro::Task<void> AuthController::_signOut(bool everywhere) {
    const Lifetime::Watch alive = _lifetime.watch();
    try {
        auto repository = ref().read(authRepositoryProvider);
        if (everywhere) {
            co_await repository->logoutEverywhere();
        } else {
            co_await repository->logout();
        }
    } catch (const std::exception& e) {
        qCInfo(lcAuth) << "signing out on the server failed:" << e.what();
    }
    if (alive) {
        setState(AuthState::signedOut());
    }
}

void AuthController::continueAsGuest() {
    setState(AuthState::guest());
}

QCoro::Task<void> AuthController::useServer(QString baseUrl) {
    const Lifetime::Watch alive = _lifetime.watch();
    // Checked first, so an unusable address throws while the session is still untouched.
    const QString checked = checkApiBaseUrl(baseUrl);
    if (state().status == AuthStatus::SignedIn) {
        // Signing out comes before choose(), so the request is made while the old address is still
        // in force.
        co_await logout();
    }
    if (alive) {
        ref().notifier(serverAddressProvider).choose(checked);
    }
}

void AuthController::sessionExpired() {
    setState(AuthState::signedOut(true));
}

}  // namespace velmora
