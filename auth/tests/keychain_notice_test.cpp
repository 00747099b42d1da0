// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "auth/screens/login_screen.h"
#include "auth/session/session_providers.h"
#include "core/api/api_providers.h"
#include "core/api/secure_token_store.h"
#include "core/router/router_view.h"
#include "core/tests/support/event_loop.h"
#include "core/tests/support/reference_server.h"
#include "core/widgets/snack_bar.h"

namespace velmora {
namespace {

// Signs in through the login page twice, with a keychain that persists and with one that does not,
// and checks that the user is told only in the second case. The test parameter decides what the
// fake keychain answers, and the real SecureTokenStore runs on top of it. The notice is looked for
// both in the snack bar and in the log, which the fixture captures while the test runs.
const QString password = QStringLiteral("correct horse");

// The desktop keychain as a test can have it: there, or fallen back to memory.
class FakeKeychain : public SecureStorage {
public:
    // The flag changes only the answer of persistent(). Values live in memory either way, so
    // reading and writing work alike in both runs.
    explicit FakeKeychain(bool persistent) : _persistent(persistent) {}
    QCoro::Task<std::optional<QString>> read(QString key) override {
        co_return _values.contains(key) ? std::optional(_values.value(key)) : std::nullopt;
    }
    QCoro::Task<void> write(QString key, QString value) override {
        _values.insert(key, value);
        co_return;
    }
    QCoro::Task<void> remove(QString key) override {
        _values.remove(key);
        co_return;
    }
    bool persistent() const override { return _persistent; }

private:
    bool _persistent;
    QHash<QString, QString> _values;
};

// The "velmora.auth" log while a test runs.
class KeychainNoticeTest : public ::testing::TestWithParam<bool> {
protected:
    // Qt has one message handler for the whole process, so the earlier one is kept and put back in
    // the destructor. Until then messages of other categories are dropped.
    KeychainNoticeTest() { _previous = qInstallMessageHandler(&KeychainNoticeTest::_collect); }
    ~KeychainNoticeTest() override {
        qInstallMessageHandler(_previous);
        logged.clear();
    }

    // Static because the handler is a plain function without an object. The destructor empties it
    // so that the next run starts with no lines.
    static inline QStringList logged;

private:
    static void _collect(QtMsgType, const QMessageLogContext& context, const QString& message) {
        if (context.category == QLatin1String("velmora.auth")) {
            logged.append(message);
        }
    }

    QtMessageHandler _previous = nullptr;
};

// Without a keychain the sign-in lasts until the program ends: the user is told once signed in.
TEST_P(KeychainNoticeTest, SigningInSaysSoOnlyWithoutAKeychain) {
    const bool keychain = GetParam();
    ReferenceServer server;
    server.registerUser(QStringLiteral("ivo@example.com"), password);
    ProviderContainer container{
        {tokenStoreProvider.overrideWithValue(
             std::make_shared<SecureTokenStore>(std::make_shared<FakeKeychain>(keychain))),
         apiBaseUrlProvider.overrideWithValue(server.baseUrl())}};
    container.read(authProvider);
    ASSERT_TRUE(
        waitUntil([&] { return container.read(authProvider).status != AuthStatus::Unknown; }));
    auto home = [](const RouteMatch&, Router&, QWidget* parent) { return new QWidget(parent); };
    // The page builder holds `container` by reference, so the container is declared before the
    // router and the view.
    Router router{
        {{QStringLiteral("/login"), [&](const RouteMatch&, Router& r,
                                        QWidget* p) { return new LoginScreen(container, r, p); }},
         {QStringLiteral("/"), home}},
        nullptr,
        QStringLiteral("/login")};
    RouterView view(router);
    view.resize(480, 640);
    view.show();
    QTest::keyClicks(view.findChild<QLineEdit*>(QStringLiteral("login-email")),
                     QStringLiteral("ivo@example.com"));
    QTest::keyClicks(view.findChild<QLineEdit*>(QStringLiteral("login-password")), password);
    QTest::keyClick(view.findChild<QLineEdit*>(QStringLiteral("login-password")), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return router.location().path() == QStringLiteral("/"); }));

    // Searches the whole view and not one page, as the sign-in page has been left by now.
    auto* bar = view.findChild<SnackBar*>();
    // Exactly one line must match, so without a keychain a repeated notice fails as well.
    const bool noted = logged.filter(QStringLiteral("no keychain")).size() == 1;
    if (keychain) {
        EXPECT_EQ(bar, nullptr);
        EXPECT_FALSE(noted);
    } else {
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->text(), QStringLiteral("No keychain found: you will need to sign in "
                                              "again after restarting."));
        EXPECT_TRUE(noted) << logged.join(QLatin1Char('\n')).toStdString();
    }
}

// Bool() runs the test with false and true, named "missing" and "there".
INSTANTIATE_TEST_SUITE_P(Keychain, KeychainNoticeTest, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "there" : "missing");
});

}  // namespace
}  // namespace velmora
