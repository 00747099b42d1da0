// SPDX-License-Identifier: GPL-3.0-or-later
#include "auth/screens/account_screen.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "auth/auth_log.h"
#include "auth/screens/guest_warning.h"
#include "auth/screens/server_field.h"
#include "auth/session/session_providers.h"
#include "core/api/api_exception.h"
#include "core/api/api_providers.h"
#include "core/api/server_bound_token_store.h"
#include "core/api/server_probe.h"
#include "core/router/router.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_title.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/form_field.h"
#include "core/widgets/icons.h"
#include "core/widgets/snack_bar.h"

namespace velmora {

// Builds the page that the sign-in and sign-up screens fill in, and runs their submit. A derived
// constructor adds its fields in display order with addField() and addServerField(), closes the
// form with finishForm(), which creates the error line and the button that submit() works on, and
// puts the warning on a second page with addGuestWarning(). submit() takes the typed text through
// validation, an optional server switch and the caller's request, and ends at "/" or with a
// message on the form. Session and route change through the shared _container and _router.
AccountScreen::AccountScreen(ProviderContainer& container, Router& router, const QString& title,
                             const QString& keyPrefix, QWidget* parent)
    : QWidget(parent), _container(container), _router(router), _keyPrefix(keyPrefix) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("app-bar"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 8, 16, 8);
    barLayout->addWidget(_buildBack(bar));
    barLayout->addWidget(new AppTitle(title, false, bar), 1);
    outer->addWidget(bar);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* centre = new QHBoxLayout(body);
    centre->setContentsMargins(16, 16, 16, 16);
    _pages = new QStackedWidget(body);
    _pages->setMaximumWidth(420);
    centre->addStretch();
    // The pages take the free width up to their maximum. With the two 16 margins, a body 452 wide
    // is the first to give them the full 420; any wider, the rest goes to the stretches on both
    // sides.
    centre->addWidget(_pages, 1, Qt::AlignVCenter);
    centre->addStretch();
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    _formPage = new QWidget(_pages);
    _form = new QVBoxLayout(_formPage);
    _form->setContentsMargins(0, 0, 0, 0);
    _form->setSpacing(0);
    // Added first, the form has index 0 in the stack; showGuestWarning() and guestWarningShown()
    // rely on that.
    _pages->addWidget(_formPage);
}

QToolButton* AccountScreen::_buildBack(QWidget* bar) {
    _back = new QToolButton(bar);
    _back->setObjectName(QStringLiteral("account-back"));
    _back->setAutoRaise(true);
    _back->setIconSize(QSize(24, 24));
    _back->setIcon(themedIcon(QStringLiteral("arrow_back"), themeOf(palette()).onSurfaceVariant));
    _back->setToolTip(tr("Back"));
    _back->setAccessibleName(tr("Back"));
    connect(_back, &QToolButton::clicked, this, &AccountScreen::_goBack);
    // Only a guest came here from a page to return to; signed out, these pages are the way in.
    _back->setVisible(_container.read(authProvider).status == AuthStatus::Guest);
    return _back;
}

// Modifiers are compared for equality, so Shift+Escape is not a way back. isVisibleTo(this) asks
// whether the button is hidden within this screen, which keeps the keys off whenever the button
// itself is not offered.
bool AccountScreen::_goesBack(const QKeyEvent& event) const {
    const bool back = (event.key() == Qt::Key_Escape && event.modifiers() == Qt::NoModifier) ||
                      (event.key() == Qt::Key_Left && event.modifiers() == Qt::AltModifier);
    return back && _back->isVisibleTo(this);
}

void AccountScreen::keyPressEvent(QKeyEvent* event) {
    if (_goesBack(*event)) {
        _goBack();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool AccountScreen::eventFilter(QObject* watched, QEvent* event) {
    // A text field would take Alt+Left as a cursor move.
    if (event->type() == QEvent::KeyPress && _goesBack(*static_cast<QKeyEvent*>(event))) {
        _goBack();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void AccountScreen::_goBack() {
    // With nothing to pop, the way back is the start route.
    if (_router.canPop()) {
        _router.pop();
    } else {
        _router.go(QStringLiteral("/"));
    }
}

// Fields stack in the order of the calls. The gap of 12 goes before every field but one that opens
// the form: the notice LoginScreen adds first already counts as an item, so its e-mail field gets
// the gap, while the one in RegisterScreen does not.
FormField* AccountScreen::addField(const QString& label, const QString& key,
                                   std::function<std::optional<QString>(const QString&)> check) {
    if (_form->count() > 0) {
        _form->addSpacing(12);
    }
    auto* field = new FormField(label, key, std::move(check), _formPage);
    for (QLineEdit* edit : field->findChildren<QLineEdit*>()) {
        // The key press reaches the focused line edit before this screen, so the filter has to sit
        // on the edit itself.
        edit->installEventFilter(this);
    }
    _form->addWidget(field);
    return field;
}

void AccountScreen::addServerField() {
    // Without this call _server stays null, and submit() skips both the address check and the
    // server switch.
    _server = new ServerField(_container, _formPage);
    _form->addWidget(_server);
}

// Must run before submit() and before a caller looks up the submit button, since _error and
// _submit are null until then. Both get their object names from the key prefix: "login" gives
// "login-error" and "login-submit".
void AccountScreen::finishForm(const QString& submitLabel, QList<QPair<QString, QString>> links) {
    _form->addSpacing(12);
    _error = new QLabel(_formPage);
    _error->setObjectName(_keyPrefix + QStringLiteral("-error"));
    // The server's message, shown as sent.
    _error->setTextFormat(Qt::PlainText);
    _error->setWordWrap(true);
    QPalette red = _error->palette();
    red.setColor(QPalette::WindowText, red.color(QPalette::BrightText));
    _error->setPalette(red);
    _error->hide();
    _form->addWidget(_error);
    _form->addSpacing(4);
    _submit = new BusyButton(submitLabel, _formPage);
    _submit->setObjectName(_keyPrefix + QStringLiteral("-submit"));
    _form->addWidget(_submit);
    for (const auto& [label, key] : links) {
        auto* link = new QPushButton(label, _formPage);
        link->setObjectName(key);
        link->setFlat(true);
        link->setCursor(Qt::PointingHandCursor);
        // The key is copied into the handler, so linkChosen() receives the same string that names
        // the button.
        connect(link, &QPushButton::clicked, this, [this, key] { linkChosen(key); });
        _form->addWidget(link);
    }
    _form->addStretch();
}

void AccountScreen::addGuestWarning(std::function<void()> onCreateAccount,
                                    std::function<void()> onLogin) {
    // The session becomes a guest one before the route changes, so the page behind "/" opens with
    // the new state.
    auto onContinue = [this] {
        _container.notifier(authProvider).continueAsGuest();
        _router.go(QStringLiteral("/"));
    };
    _pages->addWidget(
        new GuestWarning(onContinue, std::move(onCreateAccount), std::move(onLogin), _pages));
}

// Index 1 exists only once addGuestWarning() has added its page to the stack.
void AccountScreen::showGuestWarning(bool shown) {
    _pages->setCurrentIndex(shown ? 1 : 0);
}

bool AccountScreen::guestWarningShown() const {
    return _pages->currentIndex() == 1;
}

void AccountScreen::_warnIfForgotten() {
    // A store that keeps the token across restarts needs no notice.
    if (keepsTokenAcrossRestarts(*_container.read(tokenStoreProvider))) {
        return;
    }
    qCWarning(lcAuth) << "no keychain: the sign-in is kept until the program ends";
    SnackBar::showMessage(
        this, tr("No keychain found: you will need to sign in again after restarting."));
}

// Runs as a coroutine that can outlive the screen, so after each wait `self` is tested before a
// member is touched. An ApiException from `call` ends as text on the form; other exceptions from
// it free the button and go on to the caller.
QCoro::Task<void> AccountScreen::submit(QList<FormField*> fields, FormField* email,
                                        FormField* password, Call call) {
    bool valid = !_server || _server->validate();
    for (FormField* field : fields) {
        // validate() stands left of && so that it runs for every field, even after one has failed,
        // and all the messages show at once.
        valid = field->validate() && valid;
    }
    // Return in a field can start a second submit while the first still waits; the busy test stops
    // it here.
    if (!valid || _submit->isBusy()) {
        co_return;
    }
    // The busy button gives the focus away; an error brings it back where the user was.
    QPointer<QWidget> focused = focusWidget();
    _submit->setBusy(true);
    _error->hide();
    QPointer<AccountScreen> self(this);
    Router* router = &_router;
    // Empty when there is no server field, when it is closed, or when it holds the address already
    // in force; the probe and the switch are then skipped.
    const std::optional<QString> server = _server ? _server->changedAddress() : std::nullopt;
    if (server) {
        const ServerCheck check = co_await probeServer(*server, std::chrono::seconds(10));
        if (!self) {
            co_return;
        }
        // A server that fails the probe is not taken up: the address in force stays, and the focus
        // goes to the address field for correction.
        if (check != ServerCheck::velmora) {
            _error->setText(serverCheckMessage(check));
            _error->show();
            _submit->setBusy(false);
            _server->setFocus();
            co_return;
        }
        // The switch has to finish before `call` runs, because the account request is meant for
        // the new server.
        co_await _container.notifier(authProvider).useServer(*server);
        if (!self) {
            co_return;
        }
    }
    try {
        co_await call(email->text().trimmed(), password->text());
        if (self) {
            // The notice is raised before the navigation, after which the screen may no longer
            // exist.
            _warnIfForgotten();
            router->go(QStringLiteral("/"));
        }
    } catch (const ApiException& e) {
        if (self) {
            _error->setText(e.message());
            _error->show();
            _submit->setBusy(false);
            if (focused) {
                focused->setFocus();
            }
        }
    } catch (...) {
        if (self) {
            _submit->setBusy(false);
        }
        throw;
    }
    // Tested again because router->go() above may have destroyed the screen.
    if (self) {
        _submit->setBusy(false);
    }
}

}  // namespace velmora
