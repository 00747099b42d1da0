// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "auth/screens/login_screen.h"
#include "auth/screens/register_screen.h"
#include "auth/session/session_providers.h"
#include "core/api/api_exception.h"
#include "core/api/api_providers.h"
#include "core/router/router_view.h"
#include "core/tests/support/await_task.h"
#include "core/tests/support/event_loop.h"
#include "core/tests/support/reference_server.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/enter_press_guard.h"

namespace velmora {
namespace {

// Drives the sign-in and sign-up pages with simulated keys and clicks, then checks the messages
// shown, the route and the auth state. Each test gets its own server, in-memory token store,
// provider container and router, and the view is shown only after the session check at start has
// settled. The helpers look widgets up by object name on the current page, so a test must open a
// page before it touches that page's fields.
const QString password = QStringLiteral("correct horse");

// Stands in for the list page. The object name is what the Back test waits for to know that it has
// arrived.
QWidget* homePage(const RouteMatch&, Router&, QWidget* parent) {
    auto* page = new QLabel(QStringLiteral("home"), parent);
    page->setObjectName(QStringLiteral("home"));
    return page;
}

// The two account screens under a router, talking to the real server.
class AccountScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        container.read(authProvider);
        // The status begins as Unknown, so the pages are built only after it has settled and do
        // not change under the first clicks of a test.
        ASSERT_TRUE(
            waitUntil([&] { return container.read(authProvider).status != AuthStatus::Unknown; }));
        view = std::make_unique<RouterView>(router);
        view->resize(480, 640);
        view->show();
    }

    void open(const QString& path) { router.go(path); }
    // Gives null when the current page has no child of that type and name. Look a widget up again
    // after a change of route, because the page it belonged to may be gone.
    template <class W>
    W* find(const char* key) {
        return view->currentPage()->findChild<W*>(QString::fromLatin1(key));
    }
    void type(const char* key, const QString& text) {
        auto* edit = find<QLineEdit>(key);
        // A fatal assertion leaves only this helper; the calling test runs on with the field
        // untouched.
        ASSERT_NE(edit, nullptr) << key;
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    void click(const char* key) {
        // Let pending layouts run so the button has its real size under the mouse.
        QApplication::processEvents();
        auto* button = find<QPushButton>(key);
        ASSERT_NE(button, nullptr) << key;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QString messageOf(const char* fieldKey) {
        // The label is named after its field: "login-email" gives "login-email-message". A hidden
        // label and a missing one both yield an empty string, so a test that expects a message
        // should compare the full text.
        auto* label = find<QLabel>((std::string(fieldKey) + "-message").c_str());
        return label && label->isVisible() ? label->text() : QString();
    }
    // Creates the account through the notifier, not the page, and signs out again, so the server
    // knows the address while the screens are still in the signed-out state.
    void registerAccount(const QString& email) {
        awaitTask(container.notifier(authProvider).registerUser(email, password));
        awaitTask(container.notifier(authProvider).logout());
    }

    bool noticeShown() {
        auto* notice = find<QLabel>("session-ended-notice");
        return notice && notice->isVisible();
    }

    // The order of these members matters: the container takes the server's address and the token
    // store, and the router's page builders use the container. The view comes last and so is
    // destroyed first, while the router and container its pages refer to still exist.
    ReferenceServer server;
    std::shared_ptr<MemoryTokenStore> tokens = std::make_shared<MemoryTokenStore>();
    ProviderContainer container{{tokenStoreProvider.overrideWithValue(tokens),
                                 apiBaseUrlProvider.overrideWithValue(server.baseUrl())}};
    Router router{{{QStringLiteral("/login"),
                    [this](const RouteMatch&, Router& r, QWidget* p) {
                        return new LoginScreen(container, r, p);
                    }},
                   {QStringLiteral("/register"),
                    [this](const RouteMatch&, Router& r, QWidget* p) {
                        return new RegisterScreen(container, r, p);
                    }},
                   {QStringLiteral("/"), homePage}},
                  nullptr,
                  QStringLiteral("/login")};
    std::unique_ptr<RouterView> view;
};

// A guest who opened the sign-in or sign-up page from the list has a way back to it: the Back
// button, Escape and Alt+Left. Signed out, the pages are the way in and offer no Back.
TEST_F(AccountScreensTest, AGuestGoesBackToTheListByButtonEscapeOrAltLeft) {
    auto* back = find<QToolButton>("account-back");
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->isVisible());

    container.notifier(authProvider).continueAsGuest();
    // Qt matches window shortcuts only in the active window, so the window is activated before
    // Escape and Alt+Left are sent.
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    const auto atHome = [&] {
        return waitUntil([&] { return view->currentPage()->objectName() == "home"; });
    };
    // Each way looks its widget up when it is called, not here, because the current page changes
    // in every round.
    const std::function<void()> ways[] = {
        [&] { QTest::mouseClick(find<QToolButton>("account-back"), Qt::LeftButton); },
        [&] { QTest::keyClick(find<QLineEdit>("login-email"), Qt::Key_Escape); },
        [&] { QTest::keyClick(find<QLineEdit>("login-email"), Qt::Key_Left, Qt::AltModifier); },
    };
    for (int way = 0; way < 3; ++way) {
        const auto& goBack = ways[way];
        // Every round starts from the same history: the home page with the sign-in page pushed on
        // top, which gives Back a page to return to.
        router.go(QStringLiteral("/"));
        router.push(QStringLiteral("/login"));
        QApplication::processEvents();
        ASSERT_TRUE(find<QToolButton>("account-back")->isVisible());
        EXPECT_EQ(find<QToolButton>("account-back")->accessibleName(), "Back");
        goBack();
        EXPECT_TRUE(atHome()) << "way " << way;
    }

    // From the sign-up page reached through the sign-in page, Back still ends on the list.
    router.go(QStringLiteral("/"));
    router.push(QStringLiteral("/login"));
    // The path is now "/", "/login", "/register". A single Back has to end on "/"; stopping at the
    // sign-in page would make the wait below run out.
    click("login-create-account");
    ASSERT_TRUE(waitUntil([&] { return find<QLineEdit>("register-email") != nullptr; }));
    QTest::mouseClick(find<QToolButton>("account-back"), Qt::LeftButton);
    EXPECT_TRUE(atHome());
}

TEST_F(AccountScreensTest, SignInChecksFieldsBeforeSending) {
    // Three spaces count as no email, and the password is never typed, so one click has to produce
    // both messages. The button not being busy right afterwards shows that no request was started.
    type("login-email", QStringLiteral("   "));
    click("login-submit");
    EXPECT_EQ(messageOf("login-email"), QStringLiteral("Enter your email"));
    EXPECT_EQ(messageOf("login-password"), QStringLiteral("Enter your password"));
    EXPECT_FALSE(find<BusyButton>("login-submit")->isBusy());
}

TEST_F(AccountScreensTest, WrongPasswordShowsServerMessageThenRightOneGoesHome) {
    registerAccount(QStringLiteral("gil@example.com"));
    // The spaces around the address must not matter: the last check of this test expects the
    // account's email without them. Return in the password field submits the form just as the
    // button does.
    type("login-email", QStringLiteral("  gil@example.com "));
    type("login-password", QStringLiteral("nope nope"));
    QTest::keyClick(find<QLineEdit>("login-password"), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return find<QLabel>("login-error")->isVisible(); }));
    EXPECT_EQ(find<QLabel>("login-error")->text(), QStringLiteral("Wrong email or password."));
    // The text comes from the server; with the plain text format QLabel does not render markup in
    // it.
    EXPECT_EQ(find<QLabel>("login-error")->textFormat(), Qt::PlainText);
    EXPECT_TRUE(find<QPushButton>("login-submit")->isEnabled());

    // Only the password is typed again, so this sign-in also depends on the email field keeping
    // its text after the failure.
    type("login-password", password);
    click("login-submit");
    ASSERT_TRUE(waitUntil([&] { return router.location().path() == QStringLiteral("/"); }));
    EXPECT_EQ(container.read(authProvider).user->email(), QStringLiteral("gil@example.com"));
}

TEST_F(AccountScreensTest, SignInDuringTheServersBackOffShowsItsWait) {
    registerAccount(QStringLiteral("hal@example.com"));
    // Five wrong passwords, sent through the notifier, put the server into its back-off. The
    // page's own attempt is the sixth and uses the right password, yet it must be refused with the
    // waiting time.
    for (int attempt = 0; attempt < 5; ++attempt) {
        EXPECT_THROW(
            awaitTask(container.notifier(authProvider)
                          .login(QStringLiteral("hal@example.com"), QStringLiteral("nope"))),
            ApiException);
    }
    type("login-email", QStringLiteral("hal@example.com"));
    type("login-password", password);
    click("login-submit");
    ASSERT_TRUE(waitUntil([&] { return find<QLabel>("login-error")->isVisible(); }));
    EXPECT_EQ(find<QLabel>("login-error")->text(),
              QStringLiteral("Too many attempts. Try again in 1 minute."));
    EXPECT_EQ(router.location().path(), QStringLiteral("/login"));
}

TEST_F(AccountScreensTest, SignUpChecksEachField) {
    open(QStringLiteral("/register"));
    // Each field breaks one rule: the email has no "@", "seven77" has 7 characters where 8 are
    // needed, and the confirmation differs from the password. All three messages must appear after
    // a single click.
    type("register-email", QStringLiteral("no-at-sign"));
    type("register-password", QStringLiteral("seven77"));
    type("register-confirm", QStringLiteral("different"));
    click("register-submit");
    EXPECT_EQ(messageOf("register-email"), QStringLiteral("Enter a valid email"));
    EXPECT_EQ(messageOf("register-password"), QStringLiteral("Use at least 8 characters"));
    EXPECT_EQ(messageOf("register-confirm"), QStringLiteral("Passwords do not match"));
    EXPECT_EQ(container.read(authProvider).status, AuthStatus::SignedOut);
}

TEST_F(AccountScreensTest, SignUpCreatesAccountAndTakenAddressShowsMessage) {
    registerAccount(QStringLiteral("hal@example.com"));
    open(QStringLiteral("/register"));
    type("register-email", QStringLiteral("hal@example.com"));
    type("register-password", password);
    type("register-confirm", password);
    QTest::keyClick(find<QLineEdit>("register-confirm"), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return find<QLabel>("register-error")->isVisible(); }));
    EXPECT_EQ(find<QLabel>("register-error")->text(),
              QStringLiteral("An account with this email already exists."));

    // Only the address changes. Both password fields still hold the matching text of the first
    // attempt, so the form passes its checks and the sign-up goes through.
    type("register-email", QStringLiteral("ida@example.com"));
    click("register-submit");
    ASSERT_TRUE(waitUntil([&] { return router.location().path() == QStringLiteral("/"); }));
    EXPECT_EQ(container.read(authProvider).status, AuthStatus::SignedIn);
}

TEST_F(AccountScreensTest, GuestWarningKeepsFieldsAndContinueMakesGuest) {
    type("login-email", QStringLiteral("kept@example.com"));
    click("login-skip");
    // The cast is unchecked and holds only while the current page is one of the account screens,
    // as it is here.
    EXPECT_TRUE(static_cast<AccountScreen*>(view->currentPage())->guestWarningShown());
    click("guest-login");
    EXPECT_EQ(find<QLineEdit>("login-email")->text(), QStringLiteral("kept@example.com"));
    // The warning is opened a second time to take its other way out, to sign-up, where skipping
    // must warn again before the user becomes a guest.
    click("login-skip");
    click("guest-create-account");
    EXPECT_EQ(router.location().path(), QStringLiteral("/register"));
    click("register-skip");
    click("guest-continue");
    EXPECT_EQ(container.read(authProvider).status, AuthStatus::Guest);
    EXPECT_EQ(router.location().path(), QStringLiteral("/"));
}

// The warning is a page, not a dialog: Enter on its focused button presses it all the same.
TEST_F(AccountScreensTest, EnterPressesTheGuestWarningsFocusedButton) {
    // Outside a dialog a QPushButton need not react to Return by itself, so the guard is installed
    // before the key is sent.
    EnterPressGuard::install(QCoreApplication::instance());
    click("login-skip");
    auto* go = find<QPushButton>("guest-continue");
    ASSERT_TRUE(go);
    go->setFocus();
    QTest::keyClick(go, Qt::Key_Return);
    EXPECT_EQ(container.read(authProvider).status, AuthStatus::Guest);
}

TEST_F(AccountScreensTest, ExpiredSessionShowsNotice) {
    EXPECT_FALSE(noticeShown());
    container.notifier(authProvider).sessionExpired();
    // Going to sign-up and back opens the sign-in page after the session has expired, so the
    // notice has to come from the stored auth state and not from seeing the change happen.
    open(QStringLiteral("/register"));
    open(QStringLiteral("/login"));
    EXPECT_TRUE(noticeShown());
}

// At a start with a revoked token the screen may open in the moment the session is "expired",
// before the restore's own rejection signs out without a notice.
TEST_F(AccountScreensTest, TheNoticeGoesWhenTheRestoreEndsTheSessionItself) {
    container.notifier(authProvider).sessionExpired();
    open(QStringLiteral("/register"));
    open(QStringLiteral("/login"));
    ASSERT_TRUE(noticeShown());
    // The server never issued this token, so the restore is rejected. The sign-in page stays open
    // meanwhile and has to drop its notice when the state changes to signed out without `expired`.
    awaitTask(tokens->write(QStringLiteral("revoked")));
    awaitTask(container.notifier(authProvider).restoreSession());
    EXPECT_EQ(container.read(authProvider), AuthState::signedOut(false));
    EXPECT_FALSE(noticeShown());
}

}  // namespace
}  // namespace velmora
