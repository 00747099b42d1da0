#pragma once

#include "auth/screens/account_screen.h"

namespace velmora {

/// "/login": e-mail and password, or going on as a guest.
class LoginScreen : public AccountScreen {
public:
    LoginScreen(ProviderContainer& container, Router& router, QWidget* parent = nullptr);

protected:
    void linkChosen(const QString& key) override;

private:
    void _submit();

    FormField* _email;
    FormField* _password;
};

}  // namespace velmora
