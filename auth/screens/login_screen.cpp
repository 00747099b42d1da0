// SPDX-License-Identifier: GPL-3.0-or-later
#include "auth/screens/login_screen.h"
#include "core/async/detach.h"

#include <QLabel>
#include <QVBoxLayout>

#include "auth/auth_log.h"
#include "auth/session/session_providers.h"
#include "core/router/router.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/form_field.h"

namespace velmora {

// Fills the shared account page with the sign-in form and hands its input to the session's
// login(). The constructor sets the order: notice, fields, server field, then finishForm(), which
// creates the button that is connected last. Clicking that button or pressing Return in the
// password field leads to _submit(), while the text buttons arrive in linkChosen(). The notice
// follows the session state for as long as the screen listens.
LoginScreen::LoginScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : AccountScreen(container, router, tr("Sign in"), QStringLiteral("login"), parent) {
    setObjectName(QStringLiteral("login-screen"));
    _expiredNotice =
        new QLabel(tr("You were signed out. Sign in again to keep your lists in sync."), this);
    _expiredNotice->setObjectName(QStringLiteral("session-ended-notice"));
    _expiredNotice->setWordWrap(true);
    // Sets the notice from the present state; the listener below takes care of later changes.
    _expiredNotice->setVisible(container.read(authProvider).expired);
    form()->addWidget(_expiredNotice);
    _sessionChanges = container.listen(authProvider, [this](const AuthState& state) {
        _expiredNotice->setVisible(state.expired);
    });
    _email = addField(tr("Email"), QStringLiteral("login-email"),
                      [](const QString& text) -> std::optional<QString> {
                          // Spaces alone count as empty, matching the trimmed address that
                          // submit() passes on.
                          if (text.trimmed().isEmpty()) {
                              return tr("Enter your email");
                          }
                          return std::nullopt;
                      });
    _email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    _password = addField(tr("Password"), QStringLiteral("login-password"),
                         [](const QString& text) -> std::optional<QString> {
                             // Not trimmed, because the password is sent as typed; one made of
                             // spaces passes.
                             if (text.isEmpty()) {
                                 return tr("Enter your password");
                             }
                             return std::nullopt;
                         });
    _password->setHidden(true);
    addServerField();
    finishForm(tr("Sign in"), {{tr("Create an account"), QStringLiteral("login-create-account")},
                               {tr("Continue without an account"), QStringLiteral("login-skip")}});
    // "Create an account" leaves for the other screen, while "Log in" only turns back to the form,
    // which keeps what was typed.
    addGuestWarning([this] { _router.go(QStringLiteral("/register")); },
                    [this] { showGuestWarning(false); });
    // The name is the key prefix "login" plus "-submit", so it has to change along with the prefix
    // given to the base class.
    connect(findChild<BusyButton*>(QStringLiteral("login-submit")), &QPushButton::clicked, this,
            &LoginScreen::_submit);
    connect(_password->edit(), &QLineEdit::returnPressed, this, &LoginScreen::_submit);
}

void LoginScreen::_submit() {
    // The call captures the container rather than `this`, so the lambda itself does not depend on
    // the screen.
    ProviderContainer* container = &_container;
    detach(submit({_email, _password}, _email, _password,
                  [container](QString email, QString password) {
                      return container->notifier(authProvider).login(email, password);
                  }),
           [](const std::exception& e) { qCWarning(lcAuth) << "sign-in failed:" << e.what(); });
}

void LoginScreen::linkChosen(const QString& key) {
    if (key == QStringLiteral("login-skip")) {
        showGuestWarning(true);
    } else {
        // Every key but "login-skip" ends here, so a further link in finishForm() needs a branch
        // of its own.
        _router.go(QStringLiteral("/register"));
    }
}

}  // namespace velmora
