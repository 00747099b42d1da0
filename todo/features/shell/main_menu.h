// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QToolButton>
#include <functional>

#include "core/providers/provider_container.h"

class QMenu;

namespace velmora {

class Router;

/// An entry a screen adds to the main menu. `value` is reported by the menu and is the entry's
/// key; `action` runs when it is chosen.
struct MainMenuItem {
    QString value;
    QString label;
    std::function<void()> action;
};

/// What the main menu offers and what its entries do.
struct MainMenuOptions {
    /// Shown in the about dialog's title.
    QString appName;
    bool isGuest = false;
    std::function<QCoro::Task<void>()> onRefresh;
    /// Syncs a last time; true when every local change reached the server.
    std::function<QCoro::Task<bool>()> onSignOut;
    /// The screen's own entries, in order.
    QList<MainMenuItem> items;
    /// Builds the view placed below the colour choice in the settings dialog.
    std::function<QWidget*(QWidget* parent)> settings;
};

/// The menu button at the end of a screen's bar: refresh, the screen's entries, settings,
/// signing in or out (of this device or of every device), and about. It also gives the window the
/// usual shortcuts (F5, Ctrl+H for find and replace, Ctrl+comma for settings, Ctrl+Q to quit).
class MainMenu : public QToolButton {
    Q_OBJECT

public:
    static constexpr const char* unsyncedMessage = QT_TR_NOOP(
        "Changes that have not synced stay on this device and sync when you sign in again.");

    MainMenu(ProviderContainer& container, Router& router, MainMenuOptions options,
             QWidget* parent = nullptr);

    /// The drop-down of entries; each entry's objectName is its key.
    QMenu* entries() const { return _menu; }
    /// Does what choosing the entry `value` does.
    void choose(const QString& value);

signals:
    /// An entry was chosen.
    void chosen(const QString& value);

protected:
    void changeEvent(QEvent* event) override;

private:
    void _applyIcon();
    void _addEntry(const QString& value, const QString& key, const QString& label,
                   const QKeySequence& shortcut = {});
    void _addShortcut(const QKeySequence& keys, std::function<void()> run);
    void _showMenu();
    QCoro::Task<void> _refresh();
    QCoro::Task<void> _logout(bool everywhere);
    void _showSettings();
    void _showAbout();

    ProviderContainer& _container;
    Router& _router;
    MainMenuOptions _options;
    QMenu* _menu;
    bool _signingOut = false;
};

}  // namespace velmora
