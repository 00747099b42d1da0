// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <memory>

#include "auth/session/auth_state.h"
#include "core/async/lifetime.h"
#include "core/providers/notifier_provider.h"

namespace velmora {

/// Holds the session: checks the stored one right after it is built, then follows sign-in,
/// sign-up, guest use, sign-out and an expired token.
class AuthController : public Notifier<AuthState> {
public:
    AuthController();
    ~AuthController() override;

    AuthState build() override;

    QCoro::Task<void> restoreSession();
    /// Signs in; on failure the state stays and the error reaches the caller.
    QCoro::Task<void> login(QString email, QString password);
    QCoro::Task<void> registerUser(QString email, QString password);
    /// Signs out; errors of the server are ignored.
    QCoro::Task<void> logout();
    /// Signs out this device and every other one of the account; errors of the server are
    /// ignored here as for logout().
    QCoro::Task<void> logoutEverywhere();
    void continueAsGuest();
    /// The server rejected the token: signed out, with the notice.
    void sessionExpired();
    /// Talks to `baseUrl` from now on, and at every later start. A signed-in user is signed out
    /// first; a guest stays a guest with every list. Throws FormatException for an address that
    /// is not usable.
    QCoro::Task<void> useServer(QString baseUrl);

private:
    QCoro::Task<void> _signOut(bool everywhere);

    Lifetime _lifetime;
};

}  // namespace velmora
