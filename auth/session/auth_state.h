// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "auth/session/user.h"

namespace velmora {

enum class AuthStatus { Unknown, SignedOut, Guest, SignedIn };

/// Who uses the app now. `user` is present exactly when signed in; `expired` only after the
/// server rejected the token.
struct AuthState {
    AuthStatus status = AuthStatus::Unknown;
    std::optional<User> user;
    bool expired = false;

    static AuthState unknown() { return {}; }
    static AuthState signedOut(bool expired = false) {
        return {AuthStatus::SignedOut, std::nullopt, expired};
    }
    static AuthState guest() { return {AuthStatus::Guest, std::nullopt, false}; }
    static AuthState signedIn(User user) { return {AuthStatus::SignedIn, std::move(user), false}; }

    /// "guest" for a guest, the user's id when signed in, nothing otherwise.
    std::optional<QString> userId() const {
        if (status == AuthStatus::Guest) {
            return QStringLiteral("guest");
        }
        return user ? std::optional(user->id()) : std::nullopt;
    }

    bool operator==(const AuthState& other) const = default;
};

}  // namespace velmora
