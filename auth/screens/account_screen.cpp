/*
 * Supplies the page layout and the submit sequence that the sign-in and registration screens build
 * on. A subclass adds its fields, then calls finishForm, then addGuestWarning, and connects the
 * submit button itself. The form and the guest warning are two pages of one stack, so switching
 * between them keeps what was typed. submit validates, runs the subclass's call and either goes to
 * the start route or shows the error in the form.
 */
#include "auth/screens/account_screen.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "auth/screens/guest_warning.h"
#include "auth/session/session_providers.h"
#include "core/api/api_exception.h"
#include "core/router/router.h"
#include "core/widgets/app_title.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/form_field.h"

namespace velmora {

AccountScreen::AccountScreen(ProviderContainer& container, Router& router, const QString& title,
                             const QString& keyPrefix, QWidget* parent)
    : QWidget(parent), _container(container), _router(router), _keyPrefix(keyPrefix) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("app-bar"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(16, 12, 16, 12);
    barLayout->addWidget(new AppTitle(title, false, bar));
    outer->addWidget(bar);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* centre = new QHBoxLayout(body);
    centre->setContentsMargins(16, 16, 16, 16);
    _pages = new QStackedWidget(body);
    // The stack takes the width it can get up to this limit; the stretches on both sides share the
    // rest and keep it centred.
    _pages->setMaximumWidth(420);
    centre->addStretch();
    centre->addWidget(_pages, 1, Qt::AlignVCenter);
    centre->addStretch();
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    _formPage = new QWidget(_pages);
    _form = new QVBoxLayout(_formPage);
    _form->setContentsMargins(0, 0, 0, 0);
    _form->setSpacing(0);
    // The form has to be added first, because showGuestWarning and guestWarningShown rely on it
    // being page 0.
    _pages->addWidget(_formPage);
}

FormField* AccountScreen::addField(const QString& label, const QString& key,
                                   std::function<std::optional<QString>(const QString&)> check) {
    // The gap goes between entries, not above the first. A widget put into the form earlier counts
    // too, so the first field after it also gets the gap.
    if (_form->count() > 0) {
        _form->addSpacing(12);
    }
    auto* field = new FormField(label, key, std::move(check), _formPage);
    _form->addWidget(field);
    return field;
}

// Call this once, after the last field: it creates _error and _submit, which are null until then
// and which submit uses without a check. The button gets the key prefix plus "-submit" as its
// name, and subclasses find it by that name. Each link is a label and a key, and a click passes
// the key to linkChosen.
void AccountScreen::finishForm(const QString& submitLabel, QList<QPair<QString, QString>> links) {
    _form->addSpacing(12);
    _error = new QLabel(_formPage);
    _error->setObjectName(_keyPrefix + QStringLiteral("-error"));
    // The server's message, shown as sent.
    _error->setTextFormat(Qt::PlainText);
    _error->setWordWrap(true);
    QPalette red = _error->palette();
    // Takes the colour from the palette's BrightText role instead of fixing one here.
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
        connect(link, &QPushButton::clicked, this, [this, key] { linkChosen(key); });
        _form->addWidget(link);
    }
    _form->addStretch();
}

// Adds the warning as page 1, so it must run before showGuestWarning(true); the stack ignores an
// index it does not have.
void AccountScreen::addGuestWarning(std::function<void()> onCreateAccount,
                                    std::function<void()> onLogin) {
    auto onContinue = [this] {
        // The guest state is set before the route changes, so the start route is entered with it
        // in place.
        _container.notifier(authProvider).continueAsGuest();
        _router.go(QStringLiteral("/"));
    };
    _pages->addWidget(
        new GuestWarning(onContinue, std::move(onCreateAccount), std::move(onLogin), _pages));
}

void AccountScreen::showGuestWarning(bool shown) {
    _pages->setCurrentIndex(shown ? 1 : 0);
}

bool AccountScreen::guestWarningShown() const {
    return _pages->currentIndex() == 1;
}

QCoro::Task<void> AccountScreen::submit(QList<FormField*> fields, FormField* email,
                                        FormField* password, Call call) {
    bool valid = true;
    for (FormField* field : fields) {
        // validate stands on the left of && so that it runs for each field, even after one has
        // failed; every faulty field can then show its message at once.
        valid = field->validate() && valid;
    }
    // The busy test also stops a second submission by the Enter key, which does not go through the
    // button.
    if (!valid || _submit->isBusy()) {
        co_return;
    }
    _submit->setBusy(true);
    _error->hide();
    // The screen may be destroyed while the call is waiting, so each use of its members after that
    // is guarded by this pointer.
    QPointer<AccountScreen> self(this);
    Router* router = &_router;
    try {
        // Both texts are read before the wait begins, so later edits do not affect the call. Only
        // the e-mail is trimmed, as spaces can belong to a password.
        co_await call(email->text().trimmed(), password->text());
        if (self) {
            router->go(QStringLiteral("/"));
        }
    } catch (const ApiException& e) {
        // An API error ends here: it is shown to the user and does not reach the caller.
        if (self) {
            _error->setText(e.message());
            _error->show();
        }
    } catch (...) {
        if (self) {
            _submit->setBusy(false);
        }
        // Other exceptions go on to the caller once the button is usable again; no text is shown
        // for them.
        throw;
    }
    if (self) {
        _submit->setBusy(false);
    }
}

}  // namespace velmora
