// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "auth/screens/account_screen.h"

namespace velmora {

/// "/register": a new account, or going on as a guest.
class RegisterScreen : public AccountScreen {
    Q_OBJECT

public:
    RegisterScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

protected:
    void linkChosen(const QString& key) override;

private:
    void _submit();

    FormField* _email;
    FormField* _password;
    FormField* _confirm;
};

}  // namespace velmora
