// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QStackedWidget>
#include <QWidget>
#include <functional>

#include "core/providers/provider_container.h"

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace velmora {

class BusyButton;
class FormField;
class Router;
class ServerField;

/// The frame both account screens share: the title bar, a centred form of at most 420 wide,
/// the busy state and the error line, and the guest warning in place of the form.
class AccountScreen : public QWidget {
    Q_OBJECT

public:
    AccountScreen(ProviderContainer& container, Router& router, const QString& title,
                  const QString& keyPrefix, QWidget* parent = nullptr);

    bool guestWarningShown() const;

protected:
    using Call = std::function<QCoro::Task<void>(QString email, QString password)>;

    QVBoxLayout* form() const { return _form; }
    FormField* addField(const QString& label, const QString& key,
                        std::function<std::optional<QString>(const QString&)> check);
    /// Adds "Use another server" below the fields; a changed address is checked and taken up
    /// before the submit's call.
    void addServerField();
    /// Adds the error line, the submit button and the text buttons below the fields.
    void finishForm(const QString& submitLabel, QList<QPair<QString, QString>> links);
    void showGuestWarning(bool shown);
    void addGuestWarning(std::function<void()> onCreateAccount, std::function<void()> onLogin);
    /// Validates `fields`, switches to a changed server once it answers as a Velmora server,
    /// then runs `call` with the trimmed e-mail and the password as typed.
    QCoro::Task<void> submit(QList<FormField*> fields, FormField* email, FormField* password,
                             Call call);
    virtual void linkChosen(const QString& key) = 0;
    /// Escape and Alt+Left go back, like the Back button.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    ProviderContainer& _container;
    Router& _router;

private:
    /// Says so when the sign-in will not outlive the program.
    void _warnIfForgotten();
    QToolButton* _buildBack(QWidget* bar);
    void _goBack();
    bool _goesBack(const QKeyEvent& event) const;

    QString _keyPrefix;
    QToolButton* _back = nullptr;
    QStackedWidget* _pages;
    QWidget* _formPage;
    QVBoxLayout* _form;
    QLabel* _error = nullptr;
    BusyButton* _submit = nullptr;
    ServerField* _server = nullptr;
};

}  // namespace velmora
