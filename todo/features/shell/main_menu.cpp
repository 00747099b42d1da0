// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/shell/main_menu.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QShortcut>

#include "auth/session/session_providers.h"
#include "core/async/detach.h"
#include "core/router/router.h"
#include "core/widgets/icons.h"
#include "core/widgets/open_dialog.h"
#include "core/widgets/snack_bar.h"
#include "todo/features/shell/about_dialog.h"
#include "todo/features/shell/settings_dialog.h"

namespace velmora {

namespace {

// Builds a tool button with a drop-down and sends menu clicks and most window shortcuts through
// choose; Ctrl+Q closes the window directly. Each entry carries a string value, which choose
// compares with the constants below before it searches the screen's own items. Refresh and
// sign-out are coroutines started detached, so choose returns before they finish. Sign-out also
// disables the button and sets _signingOut until it ends.
const QString kRefresh = QStringLiteral("refresh");
const QString kSettings = QStringLiteral("settings");
const QString kSignIn = QStringLiteral("sign-in");
const QString kLogout = QStringLiteral("logout");
const QString kLogoutAll = QStringLiteral("logout-all");
const QString kAbout = QStringLiteral("about");
// Names an entry that a screen supplies, not one added here; it only decides which item gets
// Ctrl+H.
const QString kFindReplace = QStringLiteral("menu-find-replace");

QKeySequence settingsKeys() {
    return QKeySequence(Qt::CTRL | Qt::Key_Comma);
}

}  // namespace

// Entries are built once from the options, so a menu made for a guest has no Refresh entry, and no
// F5 shortcut, for as long as it exists.
MainMenu::MainMenu(ProviderContainer& container, Router& router, MainMenuOptions options,
                   QWidget* parent)
    : QToolButton(parent),
      _container(container),
      _router(router),
      _options(std::move(options)),
      _menu(new QMenu(this)) {
    setObjectName(QStringLiteral("list-menu"));
    setToolTip(tr("Menu"));
    setAccessibleName(tr("Menu"));
    setAutoRaise(true);
    _applyIcon();
    setIconSize(QSize(24, 24));
    _menu->setObjectName(QStringLiteral("list-menu-entries"));

    if (!_options.isGuest) {
        _addEntry(kRefresh, QStringLiteral("menu-refresh"), tr("Refresh"),
                  QKeySequence(Qt::Key_F5));
    }
    for (const MainMenuItem& item : _options.items) {
        // A screen's item uses its value as the object name too. An empty key sequence tells
        // _addEntry to create no shortcut.
        _addEntry(item.value, item.value, item.label,
                  item.value == kFindReplace ? QKeySequence(Qt::CTRL | Qt::Key_H) : QKeySequence());
    }
    _addEntry(kSettings, QStringLiteral("menu-settings"), tr("Settings"), settingsKeys());
    if (_options.isGuest) {
        _addEntry(kSignIn, QStringLiteral("menu-sign-in"), tr("Sign in"));
    } else {
        _addEntry(kLogout, QStringLiteral("menu-logout"), tr("Log out"));
        _addEntry(kLogoutAll, QStringLiteral("menu-logout-all"), tr("Sign out everywhere"));
    }
    _menu->addSeparator();
    _addEntry(kAbout, QStringLiteral("menu-about"), tr("About"));

    // The window is looked up when the keys are pressed, so a button moved to another window
    // closes the right one.
    _addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { window()->close(); });
    connect(this, &QToolButton::clicked, this, &MainMenu::_showMenu);
}

void MainMenu::changeEvent(QEvent* event) {
    QToolButton::changeEvent(event);
    // The icon is drawn in the text colour, so it follows a theme switch.
    if (event->type() == QEvent::PaletteChange) {
        _applyIcon();
    }
}

void MainMenu::_applyIcon() {
    setIcon(themedIcon(QStringLiteral("more_vert"), palette().color(QPalette::ButtonText)));
}

void MainMenu::_addEntry(const QString& value, const QString& key, const QString& label,
                         const QKeySequence& shortcut) {
    QAction* action = _menu->addAction(label);
    action->setObjectName(key);
    // The value is captured by copy because the lambda outlives the string this reference points
    // to.
    connect(action, &QAction::triggered, this, [this, value] { choose(value); });
    if (!shortcut.isEmpty()) {
        // Shown in the menu; the window-wide shortcut below does the work.
        action->setShortcut(shortcut);
        // Narrowed to the menu widget so that the action does not compete with the QShortcut for
        // the same keys; Qt treats two matching window-wide shortcuts as ambiguous and does not
        // emit activated.
        action->setShortcutContext(Qt::WidgetShortcut);
        _addShortcut(shortcut, [this, value] { choose(value); });
    }
}

void MainMenu::_addShortcut(const QKeySequence& keys, std::function<void()> run) {
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, std::move(run));
}

void MainMenu::_showMenu() {
    // Lines up the right edges: for a button 40 wide and a menu 200 wide, x is 40 - 200 = -160.
    // The y offset puts the menu just under the button.
    _menu->popup(mapToGlobal(QPoint(width() - _menu->sizeHint().width(), height())));
}

void MainMenu::choose(const QString& value) {
    // Emitted before any work starts, and also for a value that matches no entry.
    emit chosen(value);
    if (value == kRefresh) {
        detach(_refresh());
    } else if (value == kSettings) {
        _showSettings();
    } else if (value == kLogout || value == kLogoutAll) {
        detach(_logout(value == kLogoutAll));
    } else if (value == kSignIn) {
        _router.push(QStringLiteral("/login"));
    } else if (value == kAbout) {
        _showAbout();
    } else {
        // Reached only by values not handled above, so an item that reuses a built-in value never
        // runs its action. With duplicates the first match wins, and an item without an action is
        // merely reported through chosen.
        for (const MainMenuItem& item : _options.items) {
            if (item.value == value) {
                if (item.action) {
                    item.action();
                }
                return;
            }
        }
    }
}

QCoro::Task<void> MainMenu::_refresh() {
    if (_options.onRefresh) {
        co_await _options.onRefresh();
    }
}

QCoro::Task<void> MainMenu::_logout(bool everywhere) {
    // choose is public, so a second request can come in without the disabled button; it is dropped
    // while the first one runs.
    if (_signingOut) {
        co_return;
    }
    _signingOut = true;
    setEnabled(false);
    // Becomes null if the menu is destroyed during a wait, so members are reached through it after
    // each one.
    QPointer<MainMenu> self(this);
    // Captured before the wait: the menu may be gone by the time the last sync ends.
    ProviderContainer& container = _container;
    // Without a callback there is nothing to sync, which counts as synced. A false result only
    // brings up the message; the logout below goes ahead either way.
    const bool synced = _options.onSignOut ? co_await _options.onSignOut() : true;
    if (!synced && self && self->isVisible()) {
        SnackBar::showMessage(self, tr(unsyncedMessage));
    }
    auto& auth = container.notifier(authProvider);
    if (everywhere) {
        co_await auth.logoutEverywhere();
    } else {
        co_await auth.logout();
    }
    if (self) {
        self->_signingOut = false;
        self->setEnabled(true);
    }
}

void MainMenu::_showSettings() {
    // The dialog belongs to the window, not to this button, so it does not go away with the menu.
    detach(openDialog(new SettingsDialog(_container, _options.settings, window())));
}

void MainMenu::_showAbout() {
    detach(openDialog(new AboutDialog(_container, _options.appName, window())));
}

}  // namespace velmora
