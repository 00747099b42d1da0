// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>

#include "core/api/api_exception.h"
#include "core/base/errors.h"
#include "core/tests/api_test_server.h"
#include "core/tests/support/await_task.h"
#include "todo/features/todo_api/todo_repository.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;

constexpr qint64 kCreated = 1700000000000;

const char* const kListAnswer = R"({"id":"l1","name":"Home","role":"owner","version":5})";
const char* const kMemberAnswer =
    R"({"userId":"u2","email":"b@example.com","role":"editor","displayName":null})";
// Has every required member, though empty, because an answer that fails to parse would throw
// before the request could be checked.
const char* const kChangesAnswer =
    R"({"version":9,"full":true,"defaultListId":"l1","lists":[],"tasks":[],)"
    R"("removedListIds":[],"preferences":null})";

// No stamp and no priority are given, yet the request expected for apply has "priority":1.5, so
// the missing priority is filled in before sending.
Task newTask() {
    return Task(kCreated, QStringLiteral("l1"), QStringLiteral("Buy milk"));
}

// Created one later than newTask(), which keeps the two apart when the order of an answer is
// checked. The stamp given here is what a move sends as baseModified.
Task storedTask(qint64 modified) {
    return Task(kCreated + 1, QStringLiteral("l1"), QStringLiteral("Call Bo"), modified,
                std::nullopt, 0.5, Json::parse(R"({"notes":"x"})"));
}

// The server's stored form of a task: its JSON with a new stamp.
QByteArray stored(const Task& task, qint64 modified) {
    Json json = task.toJson();
    // Only the stamp is replaced. List id and created stay as sent, so the answer still names the
    // same task.
    json["modified"] = modified;
    return dumpJson(json);
}

class TodoRepositoryTest : public ::testing::Test {
protected:
    ApiTestServer server;
    // Kept as a member of its own so that a test can build a second repository on the same client.
    // It reads the server's address, so the server has to be declared first.
    std::shared_ptr<ApiClient> client = std::make_shared<ApiClient>(
        server.baseUrl(), std::make_shared<MemoryTokenStore>(QStringLiteral("tok")));
    TodoRepository repository{client};

    // Prepares an answer without delay; the timeout test calls respondWith() itself to add one.
    void answerWith(int status, const QByteArray& body) {
        server.respondWith({ApiTestServer::answer(status, body)});
    }
};

TEST_F(TodoRepositoryTest, EachOperationSendsItsRequest) {
    // Target and body are compared as raw bytes, so the rows also fix the order of members and
    // query parameters (since before history) and the encoding of ids: "l/1" has to be sent as
    // l%2F1.
    const struct {
        const char* label;
        std::function<void(TodoRepository&)> call;
        QByteArray method;
        QByteArray target;
        QByteArray body;
        QByteArray answer;
    } rows[] = {
        {"full fetch", [](auto& r) { awaitTask(r.fetchChanges(std::nullopt, std::nullopt)); },
         "GET", "/api/v1/todo/sync", "", kChangesAnswer},
        {"fetch with history", [](auto& r) { awaitTask(r.fetchChanges(30, std::nullopt)); }, "GET",
         "/api/v1/todo/sync?history=30", "", kChangesAnswer},
        {"fetch since", [](auto& r) { awaitTask(r.fetchChanges(std::nullopt, 41)); }, "GET",
         "/api/v1/todo/sync?since=41", "", kChangesAnswer},
        {"fetch since with history", [](auto& r) { awaitTask(r.fetchChanges(30, 41)); }, "GET",
         "/api/v1/todo/sync?since=41&history=30", "", kChangesAnswer},
        {"apply",
         [](auto& r) {
             // A change without a base leaves baseModified out of the body, while the second one
             // sends 40. A move differs: it writes "baseModified":null for a task without a stamp.
             // The stamp itself is not sent as "modified" in either entry.
             awaitTask(r.apply({{newTask(), std::nullopt}, {storedTask(40), 40}}));
         },
         "POST", "/api/v1/todo/changes",
         R"({"tasks":[)"
         R"({"listId":"l1","created":1700000000000,"completed":null,"priority":1.5,)"
         R"("name":"Buy milk","fields":{},"deleted":false},)"
         R"({"listId":"l1","created":1700000000001,"completed":null,"priority":0.5,)"
         R"("name":"Call Bo","fields":{"notes":"x"},"deleted":false,"baseModified":40}]})",
         R"({"tasks":[)" + stored(newTask(), 50) + "," + stored(storedTask(40), 51) + "]}"},
        {"create list",
         [](auto& r) { awaitTask(r.createList(QStringLiteral("Home"), QStringLiteral("c-1"))); },
         "POST", "/api/v1/todo/lists", R"({"name":"Home","clientId":"c-1"})", kListAnswer},
        {"rename list",
         [](auto& r) { awaitTask(r.renameList(QStringLiteral("l/1"), QStringLiteral("Work"), 3)); },
         "PATCH", "/api/v1/todo/lists/l%2F1", R"({"name":"Work","version":3})", kListAnswer},
        {"delete list", [](auto& r) { awaitTask(r.deleteList(QStringLiteral("l1"), 4)); }, "DELETE",
         "/api/v1/todo/lists/l1?version=4", "", ""},
        {"fetch list", [](auto& r) { awaitTask(r.fetchList(QStringLiteral("l?version=1"))); },
         "GET", "/api/v1/todo/lists/l%3Fversion%3D1", "", kListAnswer},
        {"move a task the server never stamped",
         [](auto& r) { awaitTask(r.move(newTask(), QStringLiteral("l2"))); }, "POST",
         "/api/v1/todo/lists/l1/tasks/1700000000000/move",
         R"({"targetListId":"l2","baseModified":null})", R"({"tasks":[]})"},
        {"move a stored task",
         [](auto& r) { awaitTask(r.move(storedTask(40), QStringLiteral("l2"))); }, "POST",
         "/api/v1/todo/lists/l1/tasks/1700000000001/move",
         R"({"targetListId":"l2","baseModified":40})", R"({"tasks":[]})"},
        {"members", [](auto& r) { awaitTask(r.members(QStringLiteral("l1"))); }, "GET",
         "/api/v1/todo/lists/l1/members", "", "[]"},
        {"share",
         [](auto& r) { awaitTask(r.share(QStringLiteral("l1"), QStringLiteral("b@example.com"))); },
         "POST", "/api/v1/todo/lists/l1/members", R"({"email":"b@example.com"})", kMemberAnswer},
        {"revoke",
         [](auto& r) { awaitTask(r.revoke(QStringLiteral("l1"), QStringLiteral("u/../x"))); },
         "DELETE", "/api/v1/todo/lists/l1/members/u%2F..%2Fx", "", ""},
        {"preferences",
         [](auto& r) {
             // The null has to reach the server as it is, because in a patch it removes the key.
             awaitTask(r.updatePreferences(Json::parse(R"({"historydays":30,"notify":null})")));
         },
         "PATCH", "/api/v1/todo/preferences", R"({"historydays":30,"notify":null})",
         R"({"preferences":{"historydays":30}})"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // An empty answer stands for a reply without a body, which is sent as 204, as for delete
        // and revoke.
        answerWith(row.answer.isEmpty() ? 204 : 200, row.answer);
        row.call(repository);
        // The call has finished by now, so the last recorded request is the one of this row.
        const ReceivedRequest& sent = server.requests().back();
        EXPECT_EQ(sent.method, row.method);
        EXPECT_EQ(sent.target, row.target);
        EXPECT_EQ(sent.body, row.body);
        // "tok" is the token in the fixture's MemoryTokenStore.
        EXPECT_EQ(sent.headers.value("authorization"), "Bearer tok");
    }
}

TEST_F(TodoRepositoryTest, AnswersBecomeModelValues) {
    answerWith(200, kListAnswer);
    EXPECT_EQ(awaitTask(repository.fetchList(QStringLiteral("l1"))),
              TodoList(QStringLiteral("l1"), QStringLiteral("Home"), QStringLiteral("owner"), 5));

    // The first literal is wrapped in a QByteArray because two char pointers can't be added. Ann
    // comes second, so index 1 below also shows that the order of the answer is kept.
    answerWith(
        200, QByteArray("[") + kMemberAnswer +
                 R"(,{"userId":"u1","email":"a@example.com","role":"owner","displayName":"Ann"}])");
    const QList<TodoMember> members = awaitTask(repository.members(QStringLiteral("l1")));
    ASSERT_EQ(members.size(), 2);
    EXPECT_EQ(members[1].displayName(), QStringLiteral("Ann"));

    answerWith(200,
               R"({"tasks":[)" + stored(newTask(), 50) + "," + stored(storedTask(40), 51) + "]}");
    // The results carry the new stamps 50 and 51 from the answer, not the base 40 that was sent.
    const QList<Task> applied =
        awaitTask(repository.apply({{newTask(), std::nullopt}, {storedTask(40), 40}}));
    ASSERT_EQ(applied.size(), 2);
    EXPECT_EQ(applied[0].modified(), 50);
    EXPECT_EQ(applied[1].modified(), 51);
    EXPECT_EQ(applied[1].notes(), QStringLiteral("x"));

    answerWith(200, R"({"preferences":{"historydays":30,"notify":{"on":true}}})");
    // The result is the inner object, without the "preferences" wrapper. The patch sent is empty
    // because the prepared answer doesn't depend on it.
    EXPECT_EQ(awaitTask(repository.updatePreferences(Json::object())),
              Json::parse(R"({"historydays":30,"notify":{"on":true}})"));
}

// The answer to apply() must hold the tasks sent, one for one and in the same order. The three
// answers have one task too few, the two tasks swapped, and a third task that was not sent. Each
// is well-formed JSON with valid tasks, so only the comparison with the request can refuse it, and
// it does so with FormatException instead of TypeError.
TEST_F(TodoRepositoryTest, ApplyAnswerThatDoesNotMatchTheTasksSentIsRefused) {
    const QList<TaskChange> sent{{newTask(), std::nullopt}, {storedTask(40), 40}};
    const QByteArray answers[] = {
        R"({"tasks":[)" + stored(newTask(), 50) + "]}",
        R"({"tasks":[)" + stored(storedTask(40), 51) + "," + stored(newTask(), 50) + "]}",
        R"({"tasks":[)" + stored(newTask(), 50) + "," + stored(storedTask(40), 51) + "," +
            stored(newTask().copyAs(5), 52) + "]}",
    };
    for (const QByteArray& answer : answers) {
        SCOPED_TRACE(answer.toStdString());
        answerWith(200, answer);
        EXPECT_THROW(awaitTask(repository.apply(sent)), FormatException);
    }
}

TEST_F(TodoRepositoryTest, MalformedAnswersAreTypeOrFormatErrors) {
    // The two errors are kept apart: text that is not JSON at all, here "<html>", is a
    // FormatException, while JSON of the wrong shape is a TypeError. The empty reply counts as the
    // latter.
    const struct {
        const char* label;
        std::function<void(TodoRepository&)> call;
        QByteArray answer;
        bool typeError;  // else a format error
    } rows[] = {
        {"changes without removed list ids",
         [](auto& r) { awaitTask(r.fetchChanges(std::nullopt, std::nullopt)); },
         R"({"version":9,"full":true,"defaultListId":"l1","lists":[],"tasks":[]})", true},
        {"empty changes", [](auto& r) { awaitTask(r.fetchChanges(std::nullopt, std::nullopt)); },
         "", true},
        {"changes not JSON", [](auto& r) { awaitTask(r.fetchChanges(std::nullopt, std::nullopt)); },
         "<html>", false},
        {"apply without tasks",
         [](auto& r) {
             awaitTask(r.apply({{newTask(), std::nullopt}}));
         },
         R"({"task":[]})", true},
        {"list that is an array", [](auto& r) { awaitTask(r.fetchList(QStringLiteral("l1"))); },
         "[]", true},
        {"members that are an object", [](auto& r) { awaitTask(r.members(QStringLiteral("l1"))); },
         R"({"members":[]})", true},
        {"member without e-mail",
         [](auto& r) { awaitTask(r.share(QStringLiteral("l1"), QStringLiteral("b@x.org"))); },
         R"({"userId":"u","role":"editor"})", true},
        {"preferences missing", [](auto& r) { awaitTask(r.updatePreferences(Json::object())); },
         R"({})", true},
        {"move answer without tasks",
         [](auto& r) { awaitTask(r.move(newTask(), QStringLiteral("l2"))); }, R"([])", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // The row without an answer goes out as 204, so a missing body is tested with a successful
        // status.
        answerWith(row.answer.isEmpty() ? 204 : 200, row.answer);
        if (row.typeError) {
            EXPECT_THROW(row.call(repository), TypeError);
        } else {
            EXPECT_THROW(row.call(repository), FormatException);
        }
    }
}

TEST_F(TodoRepositoryTest, ServerRefusalsArriveAsApiExceptions) {
    answerWith(409, R"({"error":{"code":"todo_conflict","message":"Changed elsewhere.",)"
                    R"("conflicts":[{"listId":"l1","created":1700000000000,"current":null}]}})");
    // Written as try and catch because the contents of the exception are checked, not only its
    // type. FAIL() covers the case that nothing is thrown.
    try {
        awaitTask(repository.apply({{newTask(), std::nullopt}}));
        FAIL() << "no exception";
    } catch (const ApiException& e) {
        EXPECT_EQ(e.statusCode(), 409);
        EXPECT_EQ(e.code(), QStringLiteral("todo_conflict"));
        // error() gives the object inside "error", so conflicts is read directly from it, along
        // with members that have no getter of their own.
        EXPECT_EQ(e.error()["conflicts"][0]["created"], kCreated);
    }
}

TEST_F(TodoRepositoryTest, AnAnswerLaterThanTheLimitIsATimeout) {
    // Shares the client with the fixture's repository but has its own limit, so the limit belongs
    // to the repository. Without the second argument it is 30 s.
    TodoRepository hasty(client, 150ms);
    EXPECT_EQ(hasty.limit(), 150ms);
    EXPECT_EQ(repository.limit(), 30s);
    // The second value holds the answer back well beyond the 150 ms limit.
    server.respondWith({ApiTestServer::answer(200, kChangesAnswer), 1000});
    EXPECT_THROW(awaitTask(hasty.fetchChanges(std::nullopt, std::nullopt)), TimeoutException);
    // The late answer changes nothing afterwards; a later request is answered normally.
    answerWith(200, kListAnswer);
    // Version 5 comes from kListAnswer, which shows that the late changes answer was not taken for
    // the reply to this request.
    EXPECT_EQ(awaitTask(hasty.fetchList(QStringLiteral("l1"))).version(), 5);
}

TEST_F(TodoRepositoryTest, IdsThatCannotBeInAPathAreRefusedBeforeSending) {
    // A successful answer stands ready, so a call that did send its request would not throw and
    // would fail the check below.
    answerWith(204, "");
    // Encoding can't help with these ids. Dots are left as they are by percent-encoding, and "."
    // and ".." are path steps that URL handling may resolve away; an empty id would leave no
    // segment at all. An id such as "u/../x" is fine, because its slashes get encoded and it stays
    // one segment.
    const std::function<void(TodoRepository&)> calls[] = {
        [](auto& r) { awaitTask(r.fetchList(QString())); },
        [](auto& r) { awaitTask(r.deleteList(QStringLiteral(".."), 1)); },
        [](auto& r) { awaitTask(r.revoke(QStringLiteral("l1"), QStringLiteral("."))); },
        [](auto& r) { awaitTask(r.revoke(QStringLiteral("l1"), QString())); },
    };
    for (const auto& call : calls) {
        EXPECT_THROW(call(repository), FormatException);
    }
    // The exception alone is not enough: it must be thrown before anything goes out, so no request
    // may have been recorded for any of the calls.
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
}  // namespace velmora
