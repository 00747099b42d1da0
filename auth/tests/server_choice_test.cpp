// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdio>

#include "auth/screens/login_screen.h"
#include "auth/screens/register_screen.h"
#include "auth/session/session_providers.h"
#include "core/api/api_providers.h"
#include "core/api/server_address.h"
#include "core/router/router_view.h"
#include "core/tests/support/await_task.h"
#include "core/tests/support/event_loop.h"
#include "core/tests/support/reference_server.h"
#include "core/widgets/busy_button.h"

namespace velmora {
namespace {

// Tests choosing another server on the sign-in page: an address is checked while typed, becomes
// the one in force when sign-in there works, and leaves the earlier one in place when it is
// refused. The fixture starts an address store on its own server and lets the base address follow
// that store, so the tests can read the outcome from the providers. Most sign-ins go through
// signInAt, which fills in the form and waits for either outcome. The refused addresses are a
// parameter list, one of them using a certificate generated here.
const QString password = QStringLiteral("correct horse");

// A self-signed certificate for 127.0.0.1 and its key, as PEM files in `folder`: what a
// self-hosted server shows before it has a certificate from an authority.
std::pair<QString, QString> selfSignedCertificate(const QTemporaryDir& folder) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from 60 seconds ago until an hour from now; the early start keeps a small clock
    // difference from making the certificate not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same name, and the certificate is signed with its own key below,
    // which together make it self-signed.
    X509_set_issuer_name(cert, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    // Clients match an IP address against this extension. With it the address fits, leaving the
    // unknown issuer as the reason for refusal.
    X509_EXTENSION* altName =
        X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1");
    // X509_add_ext stores a copy, so the extension made here is still ours to free.
    X509_add_ext(cert, altName, -1);
    X509_EXTENSION_free(altName);
    // Signing comes last because the signature covers everything set above; a later change would
    // make it invalid.
    X509_sign(cert, key, EVP_sha256());
    const QString certificate = folder.filePath(QStringLiteral("cert.pem"));
    const QString keyFile = folder.filePath(QStringLiteral("key.pem"));
    std::FILE* out = std::fopen(certificate.toLocal8Bit().constData(), "w");
    PEM_write_X509(out, cert);
    std::fclose(out);
    out = std::fopen(keyFile.toLocal8Bit().constData(), "w");
    // Without a cipher the key is written unencrypted, so it can be loaded without a passphrase.
    PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(out);
    X509_free(cert);
    EVP_PKEY_free(key);
    // The files live only as long as `folder`, which the caller must keep while a server uses
    // them.
    return {certificate, keyFile};
}

QWidget* homePage(const RouteMatch&, Router&, QWidget* parent) {
    auto* page = new QLabel(QStringLiteral("home"), parent);
    page->setObjectName(QStringLiteral("home"));
    return page;
}

// The account screens wired as the program wires them: the base address follows the choice.
class ServerChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        container.read(authProvider);
        ASSERT_TRUE(
            waitUntil([&] { return container.read(authProvider).status != AuthStatus::Unknown; }));
        view = std::make_unique<RouterView>(router);
        view->resize(480, 720);
        view->show();
    }

    template <class W>
    W* find(const char* key) {
        return view->currentPage()->findChild<W*>(QString::fromLatin1(key));
    }
    void type(const char* key, const QString& text) {
        auto* edit = find<QLineEdit>(key);
        ASSERT_NE(edit, nullptr) << key;
        // Selecting instead of clearing lets the first key replace the old text, so the field is
        // not emptied in between.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    void click(const char* key) {
        QApplication::processEvents();
        auto* button = find<QPushButton>(key);
        ASSERT_NE(button, nullptr) << key;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    /// Signs in with the server field set to `address`; gives the error line's text.
    QString signInAt(const QString& address, const QString& email) {
        click("use-another-server");
        type("server-address", address);
        type("login-email", email);
        type("login-password", password);
        click("login-submit");
        EXPECT_TRUE(waitUntil(
            [&] {
                // The route is tested first: the home page has no submit button, and find() would
                // give null there.
                return router.location().path() == QStringLiteral("/") ||
                       !find<BusyButton>("login-submit")->isBusy();
            },
            20000));
        // After a success the sign-in page is gone, so no error label is looked up and the result
        // is empty. A hidden label gives the same empty result.
        auto* error =
            router.location().path() == QStringLiteral("/") ? nullptr : find<QLabel>("login-error");
        return error && error->isVisible() ? error->text() : QString();
    }

    // Declared in order of use: the store starts with this server's address, and the container is
    // given the store.
    ReferenceServer home;
    std::shared_ptr<ServerAddressStore> servers =
        std::make_shared<ServerAddressStore>(home.baseUrl());
    ProviderContainer container{
        {tokenStoreProvider.overrideWithValue(std::make_shared<MemoryTokenStore>()),
         serverAddressStoreProvider.overrideWithValue(servers),
         apiBaseUrlFollowingServerAddress()}};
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

TEST_F(ServerChoiceTest, TheFieldOpensOnTheAddressInForceAndChecksItAsTyped) {
    EXPECT_EQ(find<QLineEdit>("server-address")->isVisible(), false);
    click("use-another-server");
    EXPECT_EQ(find<QLineEdit>("server-address")->text(), home.baseUrl());
    type("server-address", QStringLiteral("http://todo.example.com/api"));
    // The page stays the same throughout, so the pointer remains good for the second check. No
    // button is pressed: typing alone has to show the message and hide it again.
    auto* message = find<QLabel>("server-address-message");
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(message->text(),
              QStringLiteral("The server address \"http://todo.example.com/api\" must use https "
                             "(plain http only for this computer)."));
    type("server-address", QStringLiteral("https://todo.example.com/api"));
    EXPECT_FALSE(message->isVisible());
}

TEST_F(ServerChoiceTest, AnotherVelmoraServerIsKeptAndSignedInTo) {
    ReferenceServer other;
    // The account exists only on the second server, so a successful sign-in proves that the
    // request went there and not to `home`.
    other.registerUser(QStringLiteral("ivo@example.com"), password);
    EXPECT_EQ(signInAt(other.baseUrl(), QStringLiteral("ivo@example.com")), QString());
    EXPECT_EQ(router.location().path(), QStringLiteral("/"));
    EXPECT_EQ(container.read(apiBaseUrlProvider), other.baseUrl());
    EXPECT_EQ(container.read(authProvider).user->email(), QStringLiteral("ivo@example.com"));
    // Every later start talks to it too.
    EXPECT_EQ(servers->current(), other.baseUrl());
}

// Declared ahead because the case struct names the fixture in a function type, while the fixture
// is itself parameterised by that struct.
class RefusedServerTest;

struct RefusedCase {
    const char* name;
    // A function and not a string, because the address may depend on a server that exists only
    // once the test's fixture has been built.
    std::function<QString(RefusedServerTest& test)> address;
    const char* message;
};

// GoogleTest finds this by argument type and prints the case's name in its reports instead of the
// raw bytes of the struct.
void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.name;
}

class RefusedServerTest : public ServerChoiceTest,
                          public ::testing::WithParamInterface<RefusedCase> {
public:
    /// A second server, over HTTPS with a self-signed certificate.
    QString selfSignedServer() {
        const auto [certificate, key] = selfSignedCertificate(_tlsFolder);
        _tls = std::make_unique<ReferenceServer>(certificate, key);
        return _tls->baseUrl();
    }

    QString homeWithPath(const QString& path) {
        return QString(home.baseUrl()).replace(QStringLiteral("/api"), path);
    }

private:
    // Declared before the server so that it is destroyed after it, keeping the certificate files
    // in place while the server exists.
    QTemporaryDir _tlsFolder;
    std::unique_ptr<ReferenceServer> _tls;
};

TEST_P(RefusedServerTest, SaysWhyAndKeepsTheServerInForce) {
    // The account is valid on the server in force, so if the form quietly fell back to it, sign-in
    // would succeed and the expected message would be missing.
    home.registerUser(QStringLiteral("ivo@example.com"), password);
    EXPECT_EQ(signInAt(GetParam().address(*this), QStringLiteral("ivo@example.com")),
              QString::fromUtf8(GetParam().message));
    EXPECT_EQ(container.read(apiBaseUrlProvider), home.baseUrl());
    EXPECT_EQ(container.read(authProvider).status, AuthStatus::SignedOut);
    // The cursor goes back to the address to correct.
    EXPECT_EQ(view->focusWidget(), find<QLineEdit>("server-address"));
}

// The names become part of the test names, so they may hold only letters, digits and underscores.
// The "wrongPort" case relies on nothing listening on port 1.
INSTANTIATE_TEST_SUITE_P(
    Addresses, RefusedServerTest,
    ::testing::Values(
        RefusedCase{"wrongPort",
                    [](RefusedServerTest&) { return QStringLiteral("http://127.0.0.1:1/api"); },
                    "Could not reach the server. Check the address and your connection."},
        RefusedCase{
            "notAVelmoraServer",
            [](RefusedServerTest& test) { return test.homeWithPath(QStringLiteral("/other")); },
            "No Velmora server answers at this address. Check it, including its path "
            "(such as /api)."},
        RefusedCase{"selfSignedCertificate",
                    [](RefusedServerTest& test) { return test.selfSignedServer(); },
                    "The server's certificate could not be verified."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServerChoiceTest, PlainHttpOffThisComputerIsRefusedBeforeAnythingIsSent) {
    click("use-another-server");
    // This address lies in a range reserved for documentation. The button is not busy right after
    // the click, which shows that the check stopped the form before a request.
    type("server-address", QStringLiteral("http://192.0.2.10:8787/api"));
    type("login-email", QStringLiteral("ivo@example.com"));
    type("login-password", password);
    click("login-submit");
    EXPECT_FALSE(find<BusyButton>("login-submit")->isBusy());
    EXPECT_TRUE(find<QLabel>("server-address-message")->isVisible());
    EXPECT_EQ(container.read(apiBaseUrlProvider), home.baseUrl());
}

TEST_F(ServerChoiceTest, AGuestKeepsBeingAGuestWhenTheServerChanges) {
    ReferenceServer other;
    container.notifier(authProvider).continueAsGuest();
    awaitTask(container.notifier(authProvider).useServer(other.baseUrl()));
    EXPECT_EQ(container.read(authProvider).status, AuthStatus::Guest);
    EXPECT_EQ(container.read(apiBaseUrlProvider), other.baseUrl());
}

TEST_F(ServerChoiceTest, ASignedInUserIsSignedOutBeforeTheServerChanges) {
    ReferenceServer other;
    // Registering signs the user in and leaves a token in the store, so the last check can show
    // that changing the server removed it.
    awaitTask(
        container.notifier(authProvider).registerUser(QStringLiteral("ivo@example.com"), password));
    awaitTask(container.notifier(authProvider).useServer(other.baseUrl()));
    EXPECT_EQ(container.read(authProvider).status, AuthStatus::SignedOut);
    EXPECT_EQ(awaitTask(container.read(tokenStoreProvider)->read()), std::nullopt);
}

}  // namespace
}  // namespace velmora
