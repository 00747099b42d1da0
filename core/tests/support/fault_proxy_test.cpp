// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/tests/support/fault_proxy.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpServer>
#include <QUuid>
#include <memory>

#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/base/errors.h"
#include "core/tests/support/await_task.h"
#include "core/tests/support/event_loop.h"
#include "core/tests/support/reference_server.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;

// Runs an API client against a real server through the fault proxy and checks what a fault does to
// both sides. A test queues faults, makes calls one after another and compares how each ended with
// the expected Outcome; the proxy's records and counters show what the calls cost in requests and
// connections. Server state is prepared and read through a second client that bypasses the proxy,
// so those calls use up no queued fault.
const QString listsPath = QStringLiteral("/v1/todo/lists");

/// What a client call ended with: its answer, or the kind of failure and its status and code.
struct Outcome {
    enum Kind { Answered, Failed, TimedOut } kind;
    int status = 0;
    QString code = {};
};

// Turns the two exceptions that stand for an expected failure into a value a table row can name.
// The answer itself is dropped, and an exception of another type passes through.
Outcome outcomeOf(QCoro::Task<std::optional<Json>> call) {
    try {
        awaitTask(std::move(call));
        return {Outcome::Answered};
    } catch (const ApiException& e) {
        return {Outcome::Failed, e.statusCode(), e.code()};
    } catch (const TimeoutException&) {
        return {Outcome::TimedOut};
    }
}

void expectOutcome(const Outcome& actual, const Outcome& expected) {
    EXPECT_EQ(actual.kind, expected.kind);
    EXPECT_EQ(actual.status, expected.status);
    EXPECT_EQ(actual.code, expected.code);
}

const Outcome answered{Outcome::Answered};
// Status 0 goes with the network code: a broken answer counts as no answer, even for CutBody,
// where the client did receive a status line.
const Outcome lost{Outcome::Failed, 0, QString::fromLatin1(ApiException::networkCode)};

// Member order matters: the proxy needs the server's port and the client the proxy's address, and
// destruction runs the other way, server last. The user is registered directly with the server, so
// a test starts with no proxy records.
class FaultProxyTest : public ::testing::Test {
protected:
    ReferenceServer server;
    FaultProxy proxy{server.port()};
    std::shared_ptr<MemoryTokenStore> tokens =
        std::make_shared<MemoryTokenStore>(server.registerUser(QStringLiteral("a@example.com")));
    ApiClient api{proxy.baseUrl(), tokens};
    // Goes round the proxy, to see what the server really holds.
    ApiClient direct{server.baseUrl(), tokens};

    QCoro::Task<std::optional<Json>> createList(const QString& name,
                                                ApiClient::Limit limit = std::nullopt) {
        const Json body{{"name", toStdString(name)},
                        {"clientId", toStdString(QUuid::createUuid().toString())}};
        return api.post(listsPath, body, limit);
    }

    // A list made round the proxy, so that deleting it gets an empty answer.
    QString pathToDelete() {
        // The table row that uses this runs it after its fault was queued. Sent through the proxy,
        // this request would take that fault itself and raise the request count to 2.
        const Json body{{"name", "doomed"},
                        {"clientId", toStdString(QUuid::createUuid().toString())}};
        const Json list = *awaitTask(direct.post(listsPath, body));
        return QStringLiteral("%1/%2?version=%3")
            .arg(listsPath, toQString(list.at("id").get<std::string>()))
            .arg(list.at("version").get<qint64>());
    }

    bool serverHasList(const QString& name) {
        const Json answer = *awaitTask(direct.get(QStringLiteral("/v1/todo/sync")));
        for (const auto& list : answer.at("lists")) {
            if (list.at("name") == toStdString(name)) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(FaultProxyTest, EachFaultReachesTheClientAndTheServerAsIntended) {
    // With the 500 ms limit below, a delayed answer comes about 1000 ms after the client gave up,
    // hence the timeout. A LateToServer request is held for the same 1500 ms, so its list appears
    // well within the 5000 ms polled for.
    proxy.setDelay(1500ms);
    const struct {
        const char* label;
        Fault fault;
        Outcome outcome;
        bool serverApplies;
    } rows[] = {
        {"none", Fault::None, answered, true},
        {"drop before the server", Fault::DropBeforeServer, lost, false},
        {"drop after the server", Fault::DropAfterServer, lost, true},
        {"delay past the limit", Fault::Delay, {Outcome::TimedOut}, true},
        {"500", Fault::Status500, {Outcome::Failed, 500, QStringLiteral("internal")}, false},
        {"503 with a page",
         Fault::Status503,
         {Outcome::Failed, 503, QStringLiteral("error")},
         false},
        {"cut body", Fault::CutBody, lost, true},
        {"late to the server", Fault::LateToServer, lost, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const QString name = QString::fromLatin1(row.label);
        proxy.enqueue(row.fault);
        expectOutcome(outcomeOf(createList(name, 500ms)), row.outcome);
        // A delayed answer may still be on its way to the server when the client gives up.
        EXPECT_EQ(waitUntil([&] { return serverHasList(name); }, row.serverApplies ? 5000 : 0),
                  row.serverApplies);
        EXPECT_EQ(proxy.records().last().fault, row.fault);
    }
    EXPECT_EQ(proxy.requestCount(), int(std::size(rows)));
    EXPECT_EQ(proxy.lateAnswered(), 1);
}

// Qt sends a request again by itself when its connection closes before any answer came, so
// a drop that let it would reach the client as a success, or reach the server twice.
TEST_F(FaultProxyTest, ABrokenRequestIsOneFailureWhateverItsMethod) {
    // Callables rather than tasks, because each row runs once per fault: 3 faults times 5 rows
    // make 15 cases. Of the two DELETE rows, the second gets an empty answer from the server, so
    // CutBody has no body to halve.
    const struct {
        const char* method;
        std::function<QCoro::Task<std::optional<Json>>()> call;
    } requests[] = {
        {"GET", [&] { return api.get(QStringLiteral("/v1/me")); }},
        {"POST", [&] { return createList(QStringLiteral("once")); }},
        {"PATCH",
         [&] { return api.patch(QStringLiteral("/v1/todo/preferences"), Json::object()); }},
        {"DELETE", [&] { return api.remove(QStringLiteral("/v1/todo/lists/missing?version=1")); }},
        {"DELETE", [&] { return api.remove(pathToDelete()); }},
    };
    for (const Fault fault : {Fault::DropBeforeServer, Fault::DropAfterServer, Fault::CutBody}) {
        for (const auto& request : requests) {
            // The row number is the distance from the start of the array, which works only because
            // the loop binds a reference and not a copy.
            SCOPED_TRACE(testing::Message()
                         << "request " << &request - requests << ", fault " << int(fault));
            proxy.clearRecords();
            proxy.enqueue(fault);
            expectOutcome(outcomeOf(request.call()), lost);
            ASSERT_EQ(proxy.requestCount(), 1);
            EXPECT_EQ(proxy.records()[0].method, request.method);
        }
    }
}

TEST_F(FaultProxyTest, AConnectionStaysUsableUntilAFaultClosesIt) {
    proxy.setDelay(300ms);
    // The last column is the running total of accepted connections, read after the step, so a
    // break shows one step later: DropAfterServer still reads 1 and the next request 2, then
    // CutBody reads 2 and the following Status500 3.
    const struct {
        Fault fault;
        Outcome outcome;
        int connections;
    } steps[] = {
        {Fault::None, answered, 1},
        {Fault::Status503, {Outcome::Failed, 503, QStringLiteral("error")}, 1},
        {Fault::Delay, answered, 1},
        {Fault::None, answered, 1},
        {Fault::DropAfterServer, lost, 1},
        {Fault::None, answered, 2},
        {Fault::CutBody, lost, 2},
        {Fault::Status500, {Outcome::Failed, 500, QStringLiteral("internal")}, 3},
        {Fault::None, answered, 3},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(proxy.requestCount());
        proxy.enqueue(step.fault);
        QElapsedTimer clock;
        clock.start();
        expectOutcome(outcomeOf(createList(QStringLiteral("list"))), step.outcome);
        EXPECT_EQ(proxy.connectionCount(), step.connections);
        if (step.fault == Fault::Delay) {
            EXPECT_GE(clock.elapsed(), 300);
        }
    }
}

TEST_F(FaultProxyTest, BodilessRequestsAndEmptyAnswersPassUnchanged) {
    const Json created = *awaitTask(createList(QStringLiteral("short-lived")));
    const QString id = toQString(created.at("id").get<std::string>());
    const QString version = QString::number(created.at("version").get<qint64>());
    const QString path = listsPath + QLatin1Char('/') + id;

    EXPECT_EQ(awaitTask(api.get(path))->at("name"), "short-lived");
    EXPECT_EQ(awaitTask(api.remove(path + QStringLiteral("?version=") + version)), std::nullopt);
    expectOutcome(outcomeOf(api.get(path)), {Outcome::Failed, 404, QStringLiteral("not_found")});

    // POST, GET, DELETE and the GET that ends in 404 make four, so index 2 is the DELETE.
    ASSERT_EQ(proxy.requestCount(), 4);
    EXPECT_EQ(proxy.records()[2].method, "DELETE");
    EXPECT_EQ(proxy.records()[2].path, QStringLiteral("/api") + path + "?version=" + version);
    EXPECT_EQ(proxy.connectionCount(), 1);
}

TEST_F(FaultProxyTest, TheChooserSeesEachRequestOnceTheQueueIsEmpty) {
    QList<QByteArray> bodies;
    proxy.setChooser([&](const ProxiedRequest& request) {
        bodies.append(request.body);
        return request.method == "POST" ? Fault::Status503 : Fault::None;
    });
    // A queued None uses up an entry and keeps the chooser out as well: without it the second POST
    // would get the chooser's 503 instead of an answer.
    proxy.enqueue({Fault::Status500, Fault::None});

    expectOutcome(outcomeOf(createList(QStringLiteral("first"))),
                  {Outcome::Failed, 500, QStringLiteral("internal")});
    expectOutcome(outcomeOf(createList(QStringLiteral("second"))), answered);
    EXPECT_EQ(proxy.queuedFaults(), 0);
    expectOutcome(outcomeOf(createList(QStringLiteral("third"))),
                  {Outcome::Failed, 503, QStringLiteral("error")});
    expectOutcome(outcomeOf(api.get(QStringLiteral("/v1/me"))), answered);
    ASSERT_EQ(bodies.size(), 2);
    EXPECT_EQ(parseJson(bodies[0]).at("name"), "third");
    EXPECT_TRUE(bodies[1].isEmpty());

    // Had either survived clearFaults(), the fourth POST would fail, with 500 from the queue or
    // 503 from the chooser.
    proxy.enqueue(Fault::Status500);
    proxy.clearFaults();
    proxy.clearRecords();
    expectOutcome(outcomeOf(createList(QStringLiteral("fourth"))), answered);
    ASSERT_EQ(proxy.requestCount(), 1);
    EXPECT_EQ(proxy.records()[0].method, "POST");
    EXPECT_EQ(proxy.records()[0].path, QStringLiteral("/api/v1/todo/lists"));
    EXPECT_EQ(proxy.records()[0].fault, Fault::None);
    EXPECT_EQ(bodies.size(), 2);
}

TEST_F(FaultProxyTest, DestroyingTheProxyDropsAHeldAnswerAndItsConnections) {
    auto holding = std::make_unique<FaultProxy>(server.port());
    ApiClient client(holding->baseUrl(), tokens);
    holding->setDelay(10s);
    holding->enqueue(Fault::Delay);
    bool done = false;
    // Starts as Answered, so the final comparison passes only if the call threw.
    Outcome outcome{Outcome::Answered};
    // outcomeOf would block until the call ended, but here the proxy has to go while it is
    // pending. The coroutine uses the captures held in this lambda object, which must therefore
    // outlive it; the wait for done sees to that.
    auto call = [&]() -> QCoro::Task<> {
        try {
            co_await client.get(QStringLiteral("/v1/me"));
        } catch (const ApiException& e) {
            outcome = {Outcome::Failed, e.statusCode(), e.code()};
        }
        done = true;
    };
    auto running = call();
    // Without this wait the proxy could go before the request came in, and the test would show a
    // refused connection instead of a dropped answer.
    ASSERT_TRUE(waitUntil([&] { return holding->requestCount() == 1; }));
    holding.reset();
    ASSERT_TRUE(waitUntil([&] { return done; }));
    expectOutcome(outcome, lost);
}

TEST(FaultProxy, AServerThatIsGoneLooksLikeALostConnection) {
    // Borrows a free port number from the system and gives it back, so that the proxy's target has
    // no listener.
    QTcpServer placeholder;
    ASSERT_TRUE(placeholder.listen(QHostAddress::LocalHost));
    const int closedPort = placeholder.serverPort();
    placeholder.close();

    FaultProxy proxy(closedPort);
    ApiClient api(proxy.baseUrl(), std::make_shared<MemoryTokenStore>());
    expectOutcome(outcomeOf(api.post(listsPath, Json{{"name", "x"}})), lost);
    EXPECT_EQ(proxy.requestCount(), 1);
}

}  // namespace
}  // namespace velmora
