// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>

#include "auth/session/session_providers.h"
#include "core/api/api_providers.h"
#include "core/platform/app_version.h"
#include "core/router/router.h"
#include "core/storage/memory_key_value_store.h"
#include "core/tests/support/await_task.h"
#include "core/tests/support/event_loop.h"
#include "core/tests/support/reference_server.h"
#include "core/theme/theme_mode_provider.h"
#include "core/widgets/snack_bar.h"
#include "todo/features/shell/about_dialog.h"
#include "todo/features/shell/main_menu.h"

namespace velmora {
namespace {

// The tests work the main menu mostly as a user does, with mouse clicks and keys on a real window,
// and then check the router, the providers and the dialogs it opens. The fixture's SetUp() makes
// the provider container, and each test then calls build() with its options before it touches the
// menu. Theme and token storage live in memory, so nothing carries over between tests. The logout
// tests add a server and a registered account on top of the same fixture. Version formatting is
// tested apart, without a window.
QWidget* page(const RouteMatch&, Router&, QWidget* parent) {
    return new QWidget(parent);
}

// Taken by value, so the coroutine keeps its own copy and does not depend on the caller's
// variable.
QCoro::Task<bool> answer(bool synced) {
    co_return synced;
}

// The counter is reached through a pointer and has to outlive the task.
QCoro::Task<void> count(int* calls) {
    ++*calls;
    co_return;
}

// A menu in a window of its own, with a router and a container whose theme choice is kept in
// memory preferences.
class MainMenuTest : public ::testing::Test {
protected:
    // May be called again within a test: the new window replaces the old one, which takes its menu
    // along as a child. Pointers from an earlier build are then invalid, and `menu` refers to the
    // latest one.
    MainMenu* build(MainMenuOptions options) {
        window = std::make_unique<QWidget>();
        window->resize(480, 320);
        auto* layout = new QVBoxLayout(window.get());
        menu = new MainMenu(container(), router, std::move(options), window.get());
        layout->addWidget(menu, 0, Qt::AlignRight | Qt::AlignTop);
        window->show();
        window->activateWindow();
        // Key shortcuts work only in the active window, so the tests that press keys depend on
        // this wait. It is an EXPECT because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return menu;
    }

    // The plain setup: no refresh action, no app settings, and a sign-out that reports everything
    // as synced. Tests change single fields before they call build().
    static MainMenuOptions options(bool guest, QList<MainMenuItem> items = {}) {
        return {.appName = QStringLiteral("Velmora Todo"),
                .isGuest = guest,
                .onRefresh = {},
                .onSignOut = [] { return answer(true); },
                .items = std::move(items),
                .settings = {}};
    }

    QStringList entryKeys() const {
        QStringList keys;
        for (QAction* action : menu->entries()->actions()) {
            // Separators are listed too, so that a comparison also checks where the dividing line
            // stands.
            keys << (action->isSeparator() ? QStringLiteral("divider") : action->objectName());
        }
        return keys;
    }

    // Opens the drop-down with the mouse and clicks the entry `key`.
    void pick(const QString& key) {
        QTest::mouseClick(menu, Qt::LeftButton);
        QMenu* entries = menu->entries();
        // A failed ASSERT here leaves only pick(), not the calling test, which goes on to its own
        // checks.
        ASSERT_TRUE(waitUntil([&] { return entries->isVisible(); }));
        QAction* action = entries->findChild<QAction*>(key);
        ASSERT_NE(action, nullptr) << key.toStdString();
        // actionGeometry() is in the drop-down's coordinates, the same ones mouseClick() expects.
        QTest::mouseClick(entries, Qt::LeftButton, {}, entries->actionGeometry(action).center());
    }

    // Waits for a child that may be created only after the click. The lookup is repeated on each
    // turn, and the result is null only if no such child was found at the last look.
    template <class W>
    W* shown(const char* key) {
        W* found = nullptr;
        waitUntil([&] {
            found = window->findChild<W*>(QString::fromLatin1(key));
            return found && found->isVisible();
        });
        return found;
    }

    void SetUp() override {
        std::vector<ProviderOverride> overrides = {
            themeModeStoreProvider.overrideWithValue(ThemeModeStore::preferences(device)),
            tokenStoreProvider.overrideWithValue(std::make_shared<MemoryTokenStore>())};
        // A hook for derived fixtures. It is called from SetUp() and not from a constructor, so
        // the derived override runs and its members already exist.
        for (ProviderOverride& o : extraOverrides()) {
            overrides.push_back(std::move(o));
        }
        scope = std::make_unique<ProviderContainer>(std::move(overrides));
    }
    virtual std::vector<ProviderOverride> extraOverrides() { return {}; }
    ProviderContainer& container() { return *scope; }

    std::shared_ptr<MemoryKeyValueStore> device = std::make_shared<MemoryKeyValueStore>();
    std::unique_ptr<ProviderContainer> scope;
    // Both paths show the same empty page; "/login" is there so that signing in has somewhere to
    // go.
    Router router{{{QStringLiteral("/"), page}, {QStringLiteral("/login"), page}},
                  nullptr,
                  QStringLiteral("/")};
    // Declared after the container and the router, so it is destroyed before them: the menu inside
    // was built on references to both.
    std::unique_ptr<QWidget> window;
    MainMenu* menu = nullptr;
};

// Both builds get the same extra entry, so the differences come from isGuest alone. Refresh is
// listed for a signed-in user even though onRefresh is empty here.
TEST_F(MainMenuTest, EntriesFollowTheSession) {
    const QList<MainMenuItem> extra = {
        {QStringLiteral("menu-export"), QStringLiteral("Export"), {}}};
    build(options(false, extra));
    EXPECT_EQ(entryKeys(),
              QStringList({"menu-refresh", "menu-export", "menu-settings", "menu-logout",
                           "menu-logout-all", "divider", "menu-about"}));
    // From here on `menu` is the guest's menu, and the checks below look at that one.
    build(options(true, extra));
    EXPECT_EQ(entryKeys(), QStringList({"menu-export", "menu-settings", "menu-sign-in", "divider",
                                        "menu-about"}));
    EXPECT_EQ(menu->objectName(), QStringLiteral("list-menu"));
    EXPECT_EQ(menu->entries()->findChild<QAction*>(QStringLiteral("menu-sign-in"))->text(),
              QStringLiteral("Sign in"));
}

// The first extra entry takes the key of a built-in action on purpose, with a counter that has to
// stay at 0.
TEST_F(MainMenuTest, ExtraEntriesRunTheirActionButNeverShadowBuiltIns) {
    int exported = 0;
    int shadowed = 0;
    build(options(
        true, {{QStringLiteral("settings"), QStringLiteral("Mine"), [&] { ++shadowed; }},
               {QStringLiteral("menu-export"), QStringLiteral("Export"), [&] { ++exported; }}}));
    pick(QStringLiteral("menu-export"));
    EXPECT_EQ(exported, 1);
    // choose() is called directly, past the drop-down, to test how a key is resolved: the built-in
    // one wins and opens the dialog.
    menu->choose(QStringLiteral("settings"));
    EXPECT_EQ(shadowed, 0);
    EXPECT_NE(shown<QDialog>("settings-dialog"), nullptr);
    // An unknown key is ignored; neither the extra action nor anything else that the test counts
    // may run.
    menu->choose(QStringLiteral("nothing-like-it"));
    EXPECT_EQ(exported, 1);
}

TEST_F(MainMenuTest, SignInOpensTheSignInPageOnTop) {
    build(options(true));
    pick(QStringLiteral("menu-sign-in"));
    EXPECT_EQ(router.location().path(), QStringLiteral("/login"));
    // Being able to go back shows that the page was pushed on top and did not replace the first
    // one.
    EXPECT_TRUE(router.canPop());
}

TEST_F(MainMenuTest, RefreshRunsByMenuAndByF5) {
    int refreshes = 0;
    MainMenuOptions o = options(false);
    // The lambda refers to the local counter, which outlives both refreshes because the test waits
    // for each.
    o.onRefresh = [&] { return count(&refreshes); };
    build(std::move(o));
    pick(QStringLiteral("menu-refresh"));
    EXPECT_TRUE(waitUntil([&] { return refreshes == 1; }));
    // The key goes to the window, not to the menu button, as F5 has to work without the menu being
    // open or focused.
    QTest::keyClick(window.get(), Qt::Key_F5);
    EXPECT_TRUE(waitUntil([&] { return refreshes == 2; }));
}

TEST_F(MainMenuTest, ShortcutsOpenSettingsAndQuit) {
    build(options(true));
    QTest::keyClick(window.get(), Qt::Key_Comma, Qt::ControlModifier);
    auto* dialog = shown<QDialog>("settings-dialog");
    ASSERT_NE(dialog, nullptr);
    // The dialog is closed first and the window made active again, because Ctrl+Q below is sent to
    // the window and needs it active.
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("settings-done")),
                      Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !dialog->isVisible(); }));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainMenuTest, SettingsDialogSwitchesAndStoresTheTheme) {
    int built = 0;
    MainMenuOptions o = options(false);
    // The view is created with the parent it is handed, which then owns it. The counter checks
    // that one opening of the dialog builds it once.
    o.settings = [&](QWidget* parent) {
        ++built;
        auto* view = new QLabel(QStringLiteral("app settings"), parent);
        view->setObjectName(QStringLiteral("app-settings"));
        return view;
    };
    build(std::move(o));
    pick(QStringLiteral("menu-settings"));
    auto* dialog = shown<QDialog>("settings-dialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(built, 1);
    EXPECT_NE(dialog->findChild<QLabel*>(QStringLiteral("app-settings")), nullptr);
    auto* autoMode = dialog->findChild<QRadioButton*>(QStringLiteral("theme-auto"));
    EXPECT_TRUE(autoMode->isChecked());

    struct Case {
        const char* key;
        ThemeMode mode;
        const char* stored;
    };
    // Auto comes last because it is already checked when the dialog opens; as the first case its
    // click would change nothing and prove nothing.
    for (const Case& c : {Case{"theme-dark", ThemeMode::Dark, "dark"},
                          Case{"theme-light", ThemeMode::Light, "light"},
                          Case{"theme-auto", ThemeMode::System, "system"}}) {
        auto* choice = dialog->findChild<QRadioButton*>(QString::fromLatin1(c.key));
        // A radio button reacts to clicks on its indicator and label, not on the empty space
        // beside them. 8 pixels from the left edge lies on the indicator, whatever the width of
        // the button.
        QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(8, choice->height() / 2));
        EXPECT_TRUE(choice->isChecked()) << c.key;
        // Each click has to reach three places: the button, the provider that the app reads, and
        // the stored preference. Auto is stored as "system".
        EXPECT_EQ(container().read(themeModeProvider), c.mode) << c.key;
        EXPECT_EQ(device->getString(QStringLiteral("theme_mode")), QString::fromLatin1(c.stored));
    }
    // A choice made elsewhere shows at once in the open dialog.
    container().notifier(themeModeProvider).choose(ThemeMode::Dark);
    EXPECT_TRUE(dialog->findChild<QRadioButton*>(QStringLiteral("theme-dark"))->isChecked());
}

// The icon is drawn in the text colour: after a switch to a dark theme it must not stay dark on
// the dark bar.
TEST_F(MainMenuTest, IconFollowsThePalette) {
    build(options(true));
    // Measures the lightness of the darkest nearly opaque pixel. Soft edges and the transparent
    // background are left out, as their colours say nothing about the ink. An icon without such
    // pixels counts as white, 255: it would pass the first check below but fail the second, so the
    // two belong together.
    const auto inkOf = [this] {
        const QImage image = menu->icon().pixmap(24, 24).toImage();
        QColor darkest = Qt::white;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() > 200 && c.lightness() < darkest.lightness()) {
                    darkest = c;
                }
            }
        }
        return darkest.lightness();
    };
    // Only ButtonText changes, so a difference in the icon can come from that role alone.
    QPalette dark = menu->palette();
    dark.setColor(QPalette::ButtonText, Qt::white);
    menu->setPalette(dark);
    EXPECT_GT(inkOf(), 200);
    QPalette light = menu->palette();
    light.setColor(QPalette::ButtonText, Qt::black);
    menu->setPalette(light);
    EXPECT_LT(inkOf(), 60);
}

TEST(VersionTextTest, FormatsNameAndBuildNumber) {
    // Only text with exactly one "+" is rewritten. Without one, or with two as in "1.0+2+3", it
    // comes back unchanged, and empty text stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"1.0.0+1", "1.0.0 (1)"},
        {"2.3.4+567", "2.3.4 (567)"},
        {"1.0.0", "1.0.0"},
        {"1.0+2+3", "1.0+2+3"},
        {"", ""},
    };
    for (const auto& [version, shown] : cases) {
        EXPECT_EQ(formatVersion(QString::fromLatin1(version)), QString::fromLatin1(shown))
            << version;
    }
}

// versionText() needs no dialog, so each state of the provider can be checked directly. The
// exception's own message, "no", must not reach the user.
TEST(VersionTextTest, AboutTextFollowsTheProvider) {
    EXPECT_EQ(AboutDialog::versionText(AsyncValue<QString>::loading()), QStringLiteral("Loading…"));
    EXPECT_EQ(AboutDialog::versionText(AsyncValue<QString>::data(QStringLiteral("1.0.0 (1)"))),
              QStringLiteral("Version 1.0.0 (1)"));
    EXPECT_EQ(AboutDialog::versionText(AsyncValue<QString>::error(
                  std::make_exception_ptr(StateError(QStringLiteral("no"))))),
              QStringLiteral("The version could not be read."));
}

TEST_F(MainMenuTest, AboutShowsTheBuildVersionAndCloses) {
    build(options(false));
    pick(QStringLiteral("menu-about"));
    auto* dialog = shown<QDialog>("about-dialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("About Velmora Todo"));
    auto* version = dialog->findChild<QLabel*>(QStringLiteral("version-number"));
    // The version may arrive after the dialog opens, so the label is polled. The expected text
    // comes from the build itself, which keeps the test valid when the version is raised.
    EXPECT_TRUE(waitUntil([&] {
        return version->text() == QStringLiteral("Version ") + formatVersion(buildVersion());
    }));
    // The build carries a build number, so About reads for example Version 1.0.0 (1).
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Version \\d+\\.\\d+\\.\\d+ \\(\\d+\\)$"))
                    .match(version->text())
                    .hasMatch())
        << version->text().toStdString();
    EXPECT_TRUE(version->textInteractionFlags() & Qt::TextSelectableByMouse);
    // Return is sent to the dialog as a whole and has to close it without a click on a button.
    QTest::keyClick(dialog, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return !dialog->isVisible(); }));
}

// Logging out against the real server: a last sync, the warning when it left changes behind,
// then the session ends either way.
class MainMenuLogoutTest : public MainMenuTest {
protected:
    // Called during the base SetUp(). The server is a member and therefore already constructed, so
    // its address is known by then.
    std::vector<ProviderOverride> extraOverrides() override {
        return {apiBaseUrlProvider.overrideWithValue(server.baseUrl())};
    }
    void SetUp() override {
        MainMenuTest::SetUp();
        container().read(authProvider);
        // Registration waits until the status has left Unknown, so that it does not start while
        // the session's first state is still open.
        ASSERT_TRUE(waitUntil(
            [&] { return container().read(authProvider).status != AuthStatus::Unknown; }));
        awaitTask(
            container()
                .notifier(authProvider)
                .registerUser(QStringLiteral("mia@example.com"), QStringLiteral("correct horse")));
    }

    ReferenceServer server;
};

TEST_F(MainMenuLogoutTest, WarnsOnlyWhenChangesStayBehind) {
    for (bool synced : {true, false}) {
        int signOuts = 0;
        MainMenuOptions o = options(false);
        // The outcome is captured by value and the counter by reference, as the counter is read
        // after the logout.
        o.onSignOut = [&signOuts, synced] {
            ++signOuts;
            return answer(synced);
        };
        // The first pass uses the session from SetUp() and ends signed out, so the second has to
        // log in again.
        if (container().read(authProvider).status != AuthStatus::SignedIn) {
            awaitTask(
                container()
                    .notifier(authProvider)
                    .login(QStringLiteral("mia@example.com"), QStringLiteral("correct horse")));
        }
        build(std::move(o));
        pick(QStringLiteral("menu-logout"));
        ASSERT_TRUE(waitUntil(
            [&] { return container().read(authProvider).status == AuthStatus::SignedOut; }));
        EXPECT_EQ(signOuts, 1);
        // build() makes a new window in each pass, so a bar from an earlier one cannot be found
        // here. There is no further wait: the warning has to be up by the time the status is seen
        // as SignedOut.
        auto* bar = window->findChild<SnackBar*>();
        if (synced) {
            EXPECT_EQ(bar, nullptr);
        } else {
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->text(), QString::fromLatin1(MainMenu::unsyncedMessage));
        }
    }
}

}  // namespace
}  // namespace velmora
