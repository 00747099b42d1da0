// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include "core/base/json.h"
#include "core/tests/support/reference_server.h"

namespace velmora {
namespace {

/// Status and body of a GET, waited for in a local loop.
std::pair<int, QByteArray> getWithToken(const QString& url, const QString& token) {
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    // The manager is the parent of the reply and deletes it when the function returns, so the
    // result has to be read before that.
    QNetworkReply* reply = network.get(request);
    QEventLoop loop;
    // The reply finishes from within the event loop, so connecting before exec() cannot miss the
    // signal.
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Ends the wait after 30 seconds, so a server that never answers fails the test instead of
    // hanging it.
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    // Without an HTTP answer the attribute is an invalid variant and toInt() gives 0. Callers can
    // thus tell "no server" from any real status.
    return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
}

TEST(ReferenceServer, ServesTheApiAndRegistersUsers) {
    ReferenceServer server;
    EXPECT_EQ(server.baseUrl(), QStringLiteral("http://127.0.0.1:%1/api").arg(server.port()));
    const auto token = server.registerUser(QStringLiteral("ann@example.com"));
    EXPECT_FALSE(token.isEmpty());
    const auto [status, body] = getWithToken(server.baseUrl() + QStringLiteral("/v1/me"), token);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(parseJson(body)["email"], "ann@example.com");
    // A second registration of the same address must throw, not hand out another token.
    EXPECT_THROW(server.registerUser(QStringLiteral("ann@example.com")), std::runtime_error);
    EXPECT_TRUE(server.log().contains(QStringLiteral("GET /api/v1/me 200")));
}

TEST(ReferenceServer, EachServerHasItsOwnDatabaseAndStopsWithItsObject) {
    // Declared outside the block because it has to outlive both servers.
    QString url;
    {
        ReferenceServer first;
        ReferenceServer second;
        EXPECT_NE(first.port(), second.port());
        first.registerUser(QStringLiteral("ann@example.com"));
        // The same address is accepted again, which would fail if the two servers shared a
        // database.
        EXPECT_NO_THROW(second.registerUser(QStringLiteral("ann@example.com")));
        url = first.baseUrl() + QStringLiteral("/v1/me");
    }
    // The server has ended with its object, so nobody answers on its port and the status is 0. The
    // token does not matter.
    EXPECT_EQ(getWithToken(url, QStringLiteral("x")).first, 0);
}

}  // namespace
}  // namespace velmora
