// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "auth/screens/account_screen.h"
#include "core/providers/provider_container.h"

class QLabel;

namespace velmora {

/// "/login": e-mail and password, or going on as a guest.
class LoginScreen : public AccountScreen {
    Q_OBJECT

public:
    LoginScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

protected:
    void linkChosen(const QString& key) override;

private:
    void _submit();

    // Follows the session: a start whose restore rejects the token passes through "expired" on
    // its way to a plain sign-out, which shows no notice.
    QLabel* _expiredNotice;
    ProviderSubscription _sessionChanges;
    FormField* _email;
    FormField* _password;
};

}  // namespace velmora
