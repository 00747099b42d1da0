// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QTcpServer>

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/base/errors.h"
#include "core/tests/api_test_server.h"
#include "core/tests/support/await_task.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;

class ApiClientTest : public ::testing::Test {
protected:
    std::shared_ptr<MemoryTokenStore> tokens =
        std::make_shared<MemoryTokenStore>(QStringLiteral("tok-123"));
    int expiredCalls = 0;
    ApiTestServer server;

    std::unique_ptr<ApiClient> client() {
        return std::make_unique<ApiClient>(server.baseUrl(), tokens, [this] { ++expiredCalls; });
    }

    void answerWith(int status, const QByteArray& body,
                    const QByteArray& contentType = "application/json; charset=utf-8") {
        server.respondWith({ApiTestServer::answer(status, body, contentType)});
    }
};

TEST_F(ApiClientTest, SuccessBodiesAreDecodedInTheirCharacterSet) {
    const struct {
        const char* label;
        int status;
        QByteArray contentType;
        QByteArray body;
        std::optional<Json> expected;
    } rows[] = {
        {"object", 200, "application/json", R"({"a":1,"b":[true]})",
         Json::parse(R"({"a":1,"b":[true]})")},
        {"array", 200, "application/json", "[1,2]", Json::parse("[1,2]")},
        {"number", 200, "application/json", "42", Json(42)},
        {"text", 200, "application/json", R"("hi")", Json("hi")},
        {"boolean", 200, "application/json", "false", Json(false)},
        {"empty 204", 204, "", "", std::nullopt},
        {"empty 200", 200, "application/json", "", std::nullopt},
        {"JSON null", 200, "application/json", "null", std::nullopt},
        {"UTF-8", 200, "application/json; charset=utf-8", "\"caf\xc3\xa9\"", Json("caf\xc3\xa9")},
        {"quoted charset", 200, "application/json; charset=\"UTF-8\"", "\"caf\xc3\xa9\"",
         Json("caf\xc3\xa9")},
        {"Latin-1", 200, "application/json; charset=ISO-8859-1", "\"caf\xe9\"",
         Json("caf\xc3\xa9")},
        {"no charset reads as Latin-1", 200, "application/json", "\"caf\xe9\"",
         Json("caf\xc3\xa9")},
        {"ASCII", 200, "application/json; charset=us-ascii", R"({"a":"b"})",
         Json::parse(R"({"a":"b"})")},
    };
    const auto api = client();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        answerWith(row.status, row.body, row.contentType);
        EXPECT_EQ(awaitTask(api->get(QStringLiteral("/v1/x"))), row.expected);
    }
}

TEST_F(ApiClientTest, SuccessBodyThatIsNotJsonIsAFormatError) {
    const struct {
        const char* label;
        QByteArray contentType;
        QByteArray body;
    } rows[] = {
        {"HTML", "text/html; charset=utf-8", "<html>ok</html>"},
        {"cut off", "application/json", R"({"a":)"},
        {"broken UTF-8", "application/json; charset=utf-8", "\"caf\xe9\""},
        {"not ASCII", "application/json; charset=us-ascii", "\"caf\xe9\""},
        {"only spaces", "application/json", "  "},
    };
    const auto api = client();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        answerWith(200, row.body, row.contentType);
        EXPECT_THROW(awaitTask(api->get(QStringLiteral("/v1/x"))), FormatException);
    }
}

TEST_F(ApiClientTest, ErrorAnswersBecomeApiExceptions) {
    const struct {
        const char* label;
        int status;
        QByteArray contentType;
        QByteArray body;
        const char* code;
        const char* message;
    } rows[] = {
        {"HTML 500", 500, "text/html", "<html><h1>Oops</h1></html>", "error",
         "Request failed (500)"},
        {"only a message", 409, "application/json", R"({"error":{"message":"Taken."}})", "error",
         "Taken."},
        {"error object", 400, "application/json",
         R"({"error":{"code":"invalid_name","message":"Give the list a name."}})", "invalid_name",
         "Give the list a name."},
        {"Latin-1 message", 400, "application/json; charset=iso-8859-1",
         "{\"error\":{\"code\":\"x\",\"message\":\"Caf\xe9 closed.\"}}", "x",
         "Caf\xc3\xa9 closed."},
        {"broken UTF-8 still an error", 502, "application/json; charset=utf-8",
         "{\"error\":{\"code\":\"x\",\"message\":\"bad \xff byte\"}}", "x",
         "bad \xef\xbf\xbd byte"},
        {"empty 404", 404, "", "", "error", "Request failed (404)"},
    };
    const auto api = client();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        answerWith(row.status, row.body, row.contentType);
        try {
            awaitTask(api->post(QStringLiteral("/v1/x")));
            ADD_FAILURE() << "no exception";
        } catch (const ApiException& e) {
            EXPECT_EQ(e.statusCode(), row.status);
            EXPECT_EQ(e.code(), QString::fromUtf8(row.code));
            EXPECT_EQ(e.message(), QString::fromUtf8(row.message));
        }
    }
    EXPECT_EQ(expiredCalls, 0);
}

TEST_F(ApiClientTest, InvalidTokenRunsTheCallbackBeforeTheCallerSeesTheFailure) {
    const auto api = client();
    answerWith(401, R"({"error":{"code":"invalid_token","message":"Your session has ended."}})");
    try {
        awaitTask(api->get(QStringLiteral("/v1/me")));
        FAIL() << "no exception";
    } catch (const ApiException& e) {
        EXPECT_EQ(expiredCalls, 1);
        EXPECT_EQ(e.code(), QStringLiteral("invalid_token"));
        EXPECT_EQ(e.statusCode(), 401);
    }
    answerWith(401, R"({"error":{"code":"invalid_credentials","message":"Wrong."}})");
    EXPECT_THROW(awaitTask(api->get(QStringLiteral("/v1/me"))), ApiException);
    EXPECT_EQ(expiredCalls, 1);
}

TEST_F(ApiClientTest, SendsJsonHeadersAndTheTokenReadAnewForEachRequest) {
    const auto api = client();
    answerWith(204, "", "");
    awaitTask(api->post(QStringLiteral("/v1/todo/lists"), Json{{"name", "Home"}}));
    awaitTask(api->get(QStringLiteral("/v1/me")));
    awaitTask(tokens->write(QStringLiteral("tok-456")));
    awaitTask(api->get(QStringLiteral("/v1/todo/sync?since=4&history=30")));
    awaitTask(tokens->remove());
    awaitTask(api->remove(QStringLiteral("/v1/todo/lists/a?version=3")));

    const auto& requests = server.requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[1].headers.value("authorization"), "Bearer tok-123");
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/api/v1/todo/lists");
    EXPECT_EQ(requests[0].headers.value("authorization"), "Bearer tok-123");
    EXPECT_EQ(requests[0].headers.value("accept"), "application/json");
    EXPECT_EQ(requests[0].headers.value("content-type"), "application/json; charset=utf-8");
    EXPECT_EQ(requests[0].body, R"({"name":"Home"})");

    EXPECT_EQ(requests[2].method, "GET");
    EXPECT_EQ(requests[2].target, "/api/v1/todo/sync?since=4&history=30");
    EXPECT_EQ(requests[2].headers.value("authorization"), "Bearer tok-456");
    EXPECT_FALSE(requests[2].headers.contains("content-type"));
    EXPECT_TRUE(requests[2].body.isEmpty());

    EXPECT_EQ(requests[3].method, "DELETE");
    EXPECT_EQ(requests[3].target, "/api/v1/todo/lists/a?version=3");
    EXPECT_FALSE(requests[3].headers.contains("authorization"));
    EXPECT_EQ(requests[3].headers.value("accept"), "application/json");
}

TEST_F(ApiClientTest, PostWithoutBodySendsAnEmptyObjectAndPatchSendsItsBody) {
    const auto api = client();
    answerWith(200, R"({"ok":true})");
    awaitTask(api->post(QStringLiteral("/v1/auth/logout")));
    awaitTask(api->patch(QStringLiteral("/v1/todo/preferences"), Json{{"historydays", 30}}));
    const auto& requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].body, "{}");
    EXPECT_EQ(requests[0].headers.value("content-type"), "application/json; charset=utf-8");
    EXPECT_EQ(requests[1].method, "PATCH");
    EXPECT_EQ(requests[1].body, R"({"historydays":30})");
    EXPECT_EQ(requests[1].headers.value("content-type"), "application/json; charset=utf-8");
}

TEST_F(ApiClientTest, TokenUnfitForAHeaderIsNotSent) {
    const auto api = client();
    answerWith(204, "", "");
    for (const QString& token : {QString(), QStringLiteral("a\r\nX-Evil: 1"),
                                 QStringLiteral("t\u00e9"), QStringLiteral("a b")}) {
        awaitTask(tokens->write(token));
        awaitTask(api->get(QStringLiteral("/v1/me")));
        const ReceivedRequest& sent = server.requests().back();
        EXPECT_FALSE(sent.headers.contains("authorization")) << token.toStdString();
        EXPECT_FALSE(sent.headers.contains("x-evil"));
    }
}

TEST_F(ApiClientTest, EncodedPathSegmentsReachTheServerUnchanged) {
    const struct {
        QString segment;
        QByteArray encoded;
    } rows[] = {
        {QStringLiteral("abc-_~9"), "abc-_~9"},
        {QStringLiteral("a/b"), "a%2Fb"},
        {QStringLiteral("..."), "..."},
        {QStringLiteral("../x"), "..%2Fx"},
        {QStringLiteral("a?version=1#x"), "a%3Fversion%3D1%23x"},
        {QStringLiteral("50%"), "50%25"},
        {QStringLiteral("sp ace"), "sp%20ace"},
        {QStringLiteral("\u00fc"), "%C3%BC"},
    };
    const auto api = client();
    answerWith(204, "", "");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.encoded.toStdString());
        EXPECT_EQ(encodePathSegment(row.segment), QString::fromLatin1(row.encoded));
        awaitTask(api->get(QStringLiteral("/v1/todo/lists/") + encodePathSegment(row.segment) +
                           QStringLiteral("/members")));
        EXPECT_EQ(server.requests().back().target,
                  "/api/v1/todo/lists/" + row.encoded + "/members");
    }
}

TEST(PathSegmentTest, SegmentsThatNoEncodingKeepsInPlaceAreRefused) {
    for (const char* segment : {"", ".", ".."}) {
        EXPECT_THROW(encodePathSegment(QString::fromLatin1(segment)), FormatException) << segment;
    }
}

TEST_F(ApiClientTest, UnreachableServerOrBrokenTransferIsTheNetworkFailure) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 unusedPort = closed.serverPort();
    closed.close();
    ApiClient refused(QStringLiteral("http://127.0.0.1:%1/api").arg(unusedPort), tokens);

    server.respondWith({"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"a\":"});
    const auto cut = client();

    for (ApiClient* api : {&refused, cut.get()}) {
        try {
            awaitTask(api->get(QStringLiteral("/v1/me")));
            ADD_FAILURE() << "no exception";
        } catch (const ApiException& e) {
            EXPECT_EQ(e.statusCode(), 0);
            EXPECT_EQ(e.code(), QStringLiteral("network"));
            EXPECT_EQ(e.message(),
                      QStringLiteral("Could not reach the server. Check your connection."));
        }
    }
}

TEST_F(ApiClientTest, RedirectToAnotherOriginIsNotFollowedSoTheTokenStaysHome) {
    ApiTestServer elsewhere;
    server.respondWith(
        {"HTTP/1.1 307 Temporary Redirect\r\nLocation: " + elsewhere.baseUrl().toLatin1() +
         "/v1/me\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"});
    const auto api = client();
    EXPECT_THROW(awaitTask(api->get(QStringLiteral("/v1/me"))), ApiException);
    EXPECT_TRUE(elsewhere.requests().empty());
}

TEST_F(ApiClientTest, LimitCancelsASlowAnswerWithATimeout) {
    const auto api = client();
    server.respondWith({ApiTestServer::answer(200, R"({"late":true})"), 1500});
    EXPECT_THROW(awaitTask(api->get(QStringLiteral("/v1/x"), 100ms)), TimeoutException);
    // Without a limit the same slow answer is waited for.
    EXPECT_EQ(awaitTask(api->get(QStringLiteral("/v1/x"))), Json::parse(R"({"late":true})"));
    // A limit long enough lets the answer through.
    EXPECT_EQ(awaitTask(api->get(QStringLiteral("/v1/x"), 10s)), Json::parse(R"({"late":true})"));
}

TEST_F(ApiClientTest, OverlappingRequestsFinishEvenWhenTheClientIsGone) {
    server.respond([](const ReceivedRequest& request) {
        return CannedReply{ApiTestServer::answer(200, "\"" + request.target + "\""), 200};
    });
    auto api = client();
    auto first = api->get(QStringLiteral("/v1/a"));
    auto second = api->get(QStringLiteral("/v1/b"));
    api.reset();
    EXPECT_EQ(awaitTask(std::move(second)), Json("/api/v1/b"));
    EXPECT_EQ(awaitTask(std::move(first)), Json("/api/v1/a"));
}

TEST_F(ApiClientTest, TheTokenAppearsInNoFailureMessage) {
    const QString token = QStringLiteral("very-secret-token");
    awaitTask(tokens->write(token));
    const auto api = client();
    const QByteArray answers[] = {
        ApiTestServer::answer(200, R"({"token":"very-secret-token)"),
        ApiTestServer::answer(401, R"({"error":{"code":"invalid_token"}})"),
        ApiTestServer::answer(500, "<p>very-secret-token</p>", "text/html"),
    };
    for (const QByteArray& answer : answers) {
        server.respondWith({answer});
        try {
            awaitTask(api->get(QStringLiteral("/v1/me")));
            ADD_FAILURE() << "no exception";
        } catch (const VelmoraError& e) {
            EXPECT_FALSE(e.message().contains(token)) << e.message().toStdString();
        }
    }
}

TEST(ApiClientConstructionTest, RefusesPlainHttpToAnotherComputer) {
    const auto tokens = std::make_shared<MemoryTokenStore>();
    EXPECT_THROW(ApiClient(QStringLiteral("http://todo.example.com/api"), tokens), FormatException);
    EXPECT_EQ(ApiClient(QStringLiteral("https://todo.example.com/api/"), tokens).baseUrl(),
              QStringLiteral("https://todo.example.com/api"));
}

}  // namespace
}  // namespace velmora
