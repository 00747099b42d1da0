// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include "auth/session/session_providers.h"
#include "core/api/api_client.h"
#include "core/api/api_providers.h"
#include "core/router/router.h"
#include "core/tests/support/reference_server.h"
#include "core/tests/support/screenshots.h"
#include "core/widgets/wheel_focus_guard.h"
#include "todo/features/shell/app_menu.h"
#include "todo/features/shell/todo_settings.h"
#include "todo/features/task_list/list_commands.h"
#include "todo/features/task_list/tests/menu_fixture.h"
#include "todo/features/todo_api/todo_repository.h"

namespace velmora {
namespace {

using testing::GuestDevice;
using testing::MenuFixture;

// Drives the app menu and the settings dialog with simulated clicks, keys and wheel turns, on a
// guest's sync engine or on one signed in to a reference server that the fixture owns. Set-up
// registers an account and waits for the auth state to settle; `signedIn` then logs in when needed
// and starts an engine through `open`, which replaces the one before it. Both engines of such a
// pair share one device store, which is how an unreachable engine still has lists. Tests pick
// entries by object name and check the widgets as well as the stored preferences. Menus are built
// on an engine, so they have to go before it is disposed.
QWidget* page(const RouteMatch&, Router&, QWidget* parent) {
    return new QWidget(parent);
}

const QString kPassword = QStringLiteral("correct horse");

class AppMenuTest : public MenuFixture {
protected:
    // The menu goes under `screen`, where TearDown finds it again, so a test deletes one itself
    // only when it must be gone sooner.
    AppMenu* menuFor(TodoSync& sync, QList<MainMenuItem> extra = {}) {
        auto* menu = new AppMenu(container, router, sync, std::move(extra), screen);
        menu->show();
        return menu;
    }

    // Separators are skipped, so expected lists name just the entries, in menu order.
    static QStringList entries(AppMenu* menu) {
        QStringList keys;
        for (QAction* action : menu->entries()->actions()) {
            if (!action->isSeparator()) {
                keys << action->objectName();
            }
        }
        return keys;
    }

    // An ASSERT in here ends only this helper, not the test that called it. That is why tests
    // check the dialog they get from `openSettings` for null before using it.
    void pick(AppMenu* menu, const char* key) {
        QTest::mouseClick(menu, Qt::LeftButton);
        QMenu* popup = menu->entries();
        // The entry's rectangle is needed below, so the popup has to be up and laid out first.
        ASSERT_TRUE(waitUntil([&] { return popup->isVisible(); }));
        QAction* action = popup->findChild<QAction*>(QString::fromLatin1(key));
        ASSERT_NE(action, nullptr) << key;
        // Clicks at the entry's place in the popup instead of triggering the action, so the entry
        // has to be reachable by mouse as well.
        QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(action).center());
    }

    QDialog* openSettings(AppMenu* menu) {
        pick(menu, "menu-settings");
        return dialog(QStringLiteral("settings-dialog"));
    }

    // A started engine of the session's user on this test's device; `reachable` false points
    // it at a port where nothing answers, so what it changes stays unsent.
    TodoSync& open(bool reachable) {
        // Logs in only when there is no session. The second `open` of `signedIn(false)` reuses the
        // first one's, while a test that has signed out gets a new login here.
        if (container.read(authProvider).status != AuthStatus::SignedIn) {
            awaitTask(container.notifier(authProvider).login(email, kPassword));
        }
        // The engine before must finish its writes to `device` before the next one loads from the
        // same store.
        close();
        // The container's auth code and this fixture share `tokens`, so after the login it holds
        // the session's token. The dereference relies on that login having succeeded.
        const QString token = *awaitTask(tokens->read());
        const QString base =
            reachable ? server.baseUrl() : QStringLiteral("http://127.0.0.1:9/api");
        // The client gets a token store of its own, filled with a copy of the token, and does not
        // share the container's store.
        auto repository = std::make_shared<TodoRepository>(
            std::make_shared<ApiClient>(base, std::make_shared<MemoryTokenStore>(token)),
            std::chrono::seconds(5));
        engine = std::make_unique<TodoSync>(repository, std::make_shared<PrefsCacheStore>(device),
                                            std::chrono::seconds(20),
                                            container.read(authProvider).user->id());
        awaitTask(engine->start());
        return *engine;
    }

    // A signed-in engine whose lists are loaded; an unreachable one loads them from the device.
    TodoSync& signedIn(bool reachable) {
        // For example, `signedIn(false)` first runs an engine against the server, which fills
        // `device`. `open(false)` then closes that engine, waits for its save, and starts a second
        // one that can only load what was saved.
        if (!reachable) {
            open(true);
        }
        return open(reachable);
    }

    // Does nothing without an engine, so `open` and TearDown may both call it at any time. The
    // engine has to outlive the wait for its last save, hence the reset comes last.
    void close() {
        if (engine) {
            engine->dispose();
            awaitTask(engine->whenSaved());
            engine.reset();
        }
    }

    ReferenceServer server;
    QString email = QStringLiteral("nia@example.com");
    // The same store object is handed to the container below and read by `open`.
    std::shared_ptr<MemoryTokenStore> tokens = std::make_shared<MemoryTokenStore>();
    // Members are initialised in the order of declaration: `server` and `tokens` have to stand
    // above, because their values are read here.
    ProviderContainer container{{tokenStoreProvider.overrideWithValue(tokens),
                                 apiBaseUrlProvider.overrideWithValue(server.baseUrl())}};
    // Both routes build the same blank page, as these tests look at the menu and its dialogs and
    // not at what a route shows.
    Router router{{{QStringLiteral("/"), page}, {QStringLiteral("/login"), page}},
                  nullptr,
                  QStringLiteral("/")};
    // Outlives each engine and carries the cached lists and preferences from one to the next.
    std::shared_ptr<MemoryKeyValueStore> device = std::make_shared<MemoryKeyValueStore>();
    std::unique_ptr<TodoSync> engine;

    void SetUp() override {
        server.registerUser(email, kPassword);
        // Reading the provider brings the auth state into being. It settles later, and `open`
        // decides by the status whether to log in, so no test may start while it is Unknown.
        container.read(authProvider);
        ASSERT_TRUE(
            waitUntil([&] { return container.read(authProvider).status != AuthStatus::Unknown; }));
    }
    void TearDown() override {
        MenuFixture::TearDown();
        // Deletes the menus left under `screen` while their engine is still there; only then is
        // the engine closed.
        qDeleteAll(screen->findChildren<AppMenu*>());
        close();
    }
};

TEST_F(AppMenuTest, GuestAndAccountEntries) {
    GuestDevice guest;
    const TodoList list = *guest.sync.list(guest.listId());
    // The commands of the list come in as extra items and stand ahead of the menu's own entries:
    // find and replace, import and export.
    AppMenu* menu = menuFor(guest.sync, listCommands(screen, guest.sync, list));
    EXPECT_EQ(entries(menu), QStringList({"menu-find-replace", "menu-import", "menu-export",
                                          "menu-settings", "menu-sign-in", "menu-about"}));
    delete menu;
    // Without extra items the account's menu starts with refresh, and two sign-out entries take
    // the place of the guest's sign-in.
    menu = menuFor(signedIn(true));
    EXPECT_EQ(entries(menu), QStringList({"menu-refresh", "menu-settings", "menu-logout",
                                          "menu-logout-all", "menu-about"}));
}

TEST_F(AppMenuTest, GuestSettingsOfferTheDateFormatButNotTheHistory) {
    GuestDevice guest;
    QDialog* settings = openSettings(menuFor(guest.sync));
    ASSERT_NE(settings, nullptr);
    auto* format = part<QComboBox>(settings, "settings-date-format");
    // Looked up directly because the control is expected to be absent for a guest.
    EXPECT_EQ(settings->findChild<QComboBox*>(QStringLiteral("settings-history")), nullptr);
    // "Automatic" and six date styles. Each style is labelled with a sample, the current date
    // written in that style.
    ASSERT_EQ(format->count(), 7);
    EXPECT_EQ(format->itemText(0), QStringLiteral("Automatic"));
    EXPECT_EQ(format->itemText(1),
              DateStyle(DateStyle::monthNameDayYear).format(QDateTime::currentDateTime()));
    EXPECT_EQ(format->currentIndex(), 0);

    format->setFocus();
    // Each key press is stored at once, without closing the dialog: Down goes from index 0 to 1,
    // End to the last style, Home back to "Automatic".
    QTest::keyClick(format, Qt::Key_Down);
    EXPECT_EQ(guest.sync.preferences().dateStyle(), DateStyle(DateStyle::monthNameDayYear));
    QTest::keyClick(format, Qt::Key_End);
    EXPECT_EQ(guest.sync.preferences().dateStyle(), DateStyle(DateStyle::iso));
    QTest::keyClick(format, Qt::Key_Home);
    EXPECT_EQ(guest.sync.preferences().dateStyle(), std::nullopt);
    // "Automatic" is stored as the absence of the key, not as a value of its own.
    EXPECT_FALSE(guest.sync.preferences().values().contains("dateformat"));
}

// One notch of the mouse wheel over the middle of `widget`, towards the end of a list.
void wheelDown(QWidget* widget) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    // Qt counts wheel turns in eighths of a degree, so one notch of 15 degrees is 120; the
    // negative sign turns towards the user.
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Delivered at once and through the application, so event filters installed on the application
    // see it and callers can check the result on the next line.
    QApplication::sendEvent(widget, &event);
}

TEST_F(AppMenuTest, TheWheelChangesASettingOnlyWhenItsControlHasTheFocus) {
    WheelFocusGuard::install(QCoreApplication::instance());
    TodoSync& sync = signedIn(true);
    QDialog* settings = openSettings(menuFor(sync));
    ASSERT_NE(settings, nullptr);
    const Json before = sync.preferences().values();
    for (const char* key : {"settings-date-format", "settings-history"}) {
        auto* box = part<QComboBox>(settings, key);
        ASSERT_NE(box, nullptr);
        // A combo box normally has Qt::WheelFocus, with which a wheel turn itself gives it the
        // focus. StrongFocus leaves only Tab and clicks.
        EXPECT_EQ(box->focusPolicy(), Qt::StrongFocus) << key;
        const int shown = box->currentIndex();
        // Moves the focus to another control, so that the box under the wheel does not have it.
        part<QWidget>(settings, "settings-done")->setFocus();
        wheelDown(box);
        EXPECT_EQ(box->currentIndex(), shown) << key;
        EXPECT_EQ(sync.preferences().values(), before) << key;
    }
    auto* format = part<QComboBox>(settings, "settings-date-format");
    // `hasFocus` is true only in the active window, so the dialog is activated and the focus
    // waited for before the wheel turns.
    settings->activateWindow();
    format->setFocus();
    ASSERT_TRUE(waitUntil([&] { return format->hasFocus(); }));
    wheelDown(format);
    EXPECT_EQ(format->currentIndex(), 1);
    EXPECT_EQ(sync.preferences().dateStyle(), DateStyle(DateStyle::monthNameDayYear));
}

TEST_F(AppMenuTest, SettingsAreSizedToShowEverythingWithoutScrolling) {
    TodoSync& sync = signedIn(true);
    QDialog* settings = openSettings(menuFor(sync));
    ASSERT_NE(settings, nullptr);
    QApplication::processEvents();
    auto* scroll = part<QScrollArea>(settings, "settings-scroll");
    ASSERT_NE(scroll, nullptr);
    // A scroll bar whose maximum is 0 has nowhere to go: the whole content fits.
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
    for (auto* label : settings->findChildren<QLabel*>()) {
        // Labels that wrap are left out, since they may be narrower than their hint and grow in
        // height instead.
        if (label->isVisible() && !label->wordWrap()) {
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
        }
    }
    for (auto* button : settings->findChildren<QAbstractButton*>()) {
        if (button->isVisible()) {
            // A button below its minimum hint would cut off its text.
            EXPECT_GE(button->width(), button->minimumSizeHint().width())
                << button->text().toStdString();
        }
    }
}

// Screenshots for a person to look at: VELMORA_SCREENSHOTS=<folder>.
TEST_F(AppMenuTest, Screenshots) {
    if (testing::screenshotFolder().isEmpty()) {
        GTEST_SKIP() << "set VELMORA_SCREENSHOTS to a folder to take them";
    }
    TodoSync& sync = signedIn(true);
    testing::inEachTheme([&](const QString& theme) {
        for (const int width : {420, 1200}) {
            scope->resize(width, 720);
            QDialog* settings = openSettings(menuFor(sync));
            ASSERT_NE(settings, nullptr);
            QApplication::processEvents();
            // The number is filled in by a second `arg` call, giving names such as
            // settings-<theme>-420.png.
            settings->grab().save(QStringLiteral("%1/settings-%2-%3.png")
                                      .arg(testing::screenshotFolder(), theme)
                                      .arg(width));
            // The dialog must be gone before the next pass, which looks for a new one under the
            // same name.
            click(settings, "settings-done");
            ASSERT_TRUE(waitUntil([&] { return !shown(QStringLiteral("settings-dialog")); }));
        }
    });
}

TEST_F(AppMenuTest, HistoryChoicesIncludeTheCurrentValue) {
    TodoSync& sync = signedIn(true);
    QDialog* settings = openSettings(menuFor(sync));
    ASSERT_NE(settings, nullptr);
    auto* history = part<QComboBox>(settings, "settings-history");
    // The default is one of the eight fixed choices, so no extra one is added yet.
    EXPECT_EQ(history->currentText(), QStringLiteral("1 year"));
    EXPECT_EQ(history->count(), 8);

    // Set on another device: shown as its own choice, in order, and selected.
    sync.changePreferences(Json{{"historydays", 45}});
    QStringList labels;
    for (int i = 0; i < history->count(); ++i) {
        labels << history->itemText(i);
    }
    EXPECT_EQ(labels, QStringList({"7 days", "30 days", "45 days", "90 days", "180 days", "1 year",
                                   "2 years", "5 years", "Everything"}));
    EXPECT_EQ(history->currentText(), QStringLiteral("45 days"));
    history->setFocus();
    // The last choice, "Everything", is stored as the number 36500 and not as a missing value.
    QTest::keyClick(history, Qt::Key_End);
    EXPECT_EQ(sync.preferences().historyDays(), 36500);
    EXPECT_TRUE(part<QLabel>(settings, "settings-history-note")->isVisible());
    EXPECT_EQ(TodoSettings::historyLabel(1), QStringLiteral("1 day"));
}

TEST_F(AppMenuTest, SignOutWaitsForTheLastSyncAndWarnsAboutUnsentChanges) {
    for (bool reachable : {true, false}) {
        SCOPED_TRACE(reachable ? "server answers" : "server unreachable");
        TodoSync& sync = signedIn(reachable);
        ASSERT_TRUE(sync.loaded());
        // Gives the sign-out something to send: the reachable pass has to deliver it, the other
        // has to warn about it.
        sync.changePreferences(Json{{"historydays", 30}});
        AppMenu* menu = menuFor(sync);
        pick(menu, "menu-logout");
        // The limit is generous because the sign-out first waits for a last sync, which gets no
        // answer in the second pass.
        ASSERT_TRUE(waitUntil(
            [&] { return container.read(authProvider).status == AuthStatus::SignedOut; }, 20000));
        SnackBar* bar = scope->findChild<SnackBar*>();
        if (reachable) {
            EXPECT_EQ(bar, nullptr);
            EXPECT_EQ(sync.pendingCount(), 0);
        } else {
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->text(),
                      QStringLiteral("Changes that have not synced stay on this device and sync "
                                     "when you sign in again."));
        }
        // The next pass searches for a snack bar by type and would find this one. The menu goes
        // too, because `signedIn` replaces the engine it was built on.
        delete bar;
        delete menu;
    }
}

}  // namespace
}  // namespace velmora
