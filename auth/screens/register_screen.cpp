// SPDX-License-Identifier: GPL-3.0-or-later
#include "auth/screens/register_screen.h"
#include "core/async/detach.h"

#include <QVBoxLayout>

#include "auth/auth_log.h"
#include "auth/session/session_providers.h"
#include "core/router/router.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/form_field.h"

namespace velmora {

// Fills the shared account page with the sign-up form and hands its input to the session's
// registerUser(). Three fields are checked, but only the e-mail and the password are sent; the
// confirmation serves the comparison alone. The button and Return in the last field both start
// _submit(), and linkChosen() serves the two text buttons. The constructor has to call
// finishForm() before it looks up the button.
RegisterScreen::RegisterScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : AccountScreen(container, router, tr("Create account"), QStringLiteral("register"), parent) {
    setObjectName(QStringLiteral("register-screen"));
    _email = addField(tr("Email"), QStringLiteral("register-email"),
                      [](const QString& text) -> std::optional<QString> {
                          // Only an "@" is asked for: "ann" is refused, "ann@home" passes.
                          if (!text.contains(QLatin1Char('@'))) {
                              return tr("Enter a valid email");
                          }
                          return std::nullopt;
                      });
    _email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    _password = addField(tr("Password (min 8 characters)"), QStringLiteral("register-password"),
                         [](const QString& text) -> std::optional<QString> {
                             // size() counts UTF-16 units, so seven letters are refused and eight
                             // pass, while a character outside the basic plane, such as an emoji,
                             // counts as two.
                             if (text.size() < 8) {
                                 return tr("Use at least 8 characters");
                             }
                             return std::nullopt;
                         });
    _password->setHidden(true);
    // Captures `this` to read the password at the time of the check, so a password edited after
    // the confirmation is compared as it stands at submit.
    _confirm = addField(tr("Confirm password"), QStringLiteral("register-confirm"),
                        [this](const QString& text) -> std::optional<QString> {
                            if (text != _password->text()) {
                                return tr("Passwords do not match");
                            }
                            return std::nullopt;
                        });
    _confirm->setHidden(true);
    addServerField();
    finishForm(tr("Create account"),
               {{tr("I already have an account"), QStringLiteral("register-login")},
                {tr("Continue without an account"), QStringLiteral("register-skip")}});
    // The mirror image of the sign-in screen: creating an account returns to this form, and
    // logging in changes the route.
    addGuestWarning([this] { showGuestWarning(false); },
                    [this] { _router.go(QStringLiteral("/login")); });
    connect(findChild<BusyButton*>(QStringLiteral("register-submit")), &QPushButton::clicked, this,
            &RegisterScreen::_submit);
    // Return submits from the last field only; the other two have no such connection.
    connect(_confirm->edit(), &QLineEdit::returnPressed, this, &RegisterScreen::_submit);
}

void RegisterScreen::_submit() {
    ProviderContainer* container = &_container;
    // The list names the fields to validate, and the two arguments after it supply the text for
    // the request. A failure the API reports is shown by submit() itself, so what reaches the log
    // here is other exceptions.
    detach(submit({_email, _password, _confirm}, _email, _password,
                  [container](QString email, QString password) {
                      return container->notifier(authProvider).registerUser(email, password);
                  }),
           [](const std::exception& e) { qCWarning(lcAuth) << "sign-up failed:" << e.what(); });
}

void RegisterScreen::linkChosen(const QString& key) {
    // "register-skip" swaps the page within this screen; any other key goes to the sign-in route.
    if (key == QStringLiteral("register-skip")) {
        showGuestWarning(true);
    } else {
        _router.go(QStringLiteral("/login"));
    }
}

}  // namespace velmora
