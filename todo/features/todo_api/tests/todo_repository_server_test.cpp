// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/api/api_exception.h"
#include "core/tests/support/await_task.h"
#include "core/tests/support/reference_server.h"
#include "todo/features/todo_api/todo_repository.h"

namespace velmora {
namespace {

constexpr qint64 kCreated = 1700000000000;

// Every operation against the real reference server, as the sync engine and the sharing dialog
// use them.
class TodoRepositoryServerTest : public ::testing::Test {
protected:
    // Members are initialized in the order they are declared: the token needs the running server,
    // and the repository needs both. Destruction runs the other way, so the repository goes before
    // the server.
    ReferenceServer server;
    QString token = server.registerUser(QStringLiteral("ann@example.com"));
    // Raised by the callback given to ApiClient; only RejectedTokenSignsOutOnce reads it.
    int expiredCalls = 0;
    TodoRepository repository{std::make_shared<ApiClient>(
        server.baseUrl(), std::make_shared<MemoryTokenStore>(token), [this] { ++expiredCalls; })};

    // Returns the exception by value so that a test can check its status, code and message, where
    // EXPECT_THROW would check only the type. An exception of another type is not caught here and
    // fails the test.
    ApiException refusal(QCoro::Task<void> task) {
        try {
            awaitTask(std::move(task));
        } catch (const ApiException& e) {
            return e;
        }
        // FAIL() can't be used in a function that returns a value, so the failure is recorded and
        // the code goes on. Status 0 and empty texts then match none of the expected values.
        ADD_FAILURE() << "the server accepted it";
        return ApiException(0, QString(), QString());
    }

    // Wraps an operation with a result so its refusal can be read.
    template <class T>
    QCoro::Task<void> ignoring(QCoro::Task<T> task) {
        // An exception of the operation is rethrown by co_await and so reaches refusal()
        // unchanged. The task is taken by value, so the coroutine owns it for as long as it is
        // suspended.
        co_await std::move(task);
    }
};

TEST_F(TodoRepositoryServerTest, FetchesChangesFullAndSinceACursor) {
    // The first argument is the history and the second the cursor; without a cursor the answer is
    // a full one.
    const TodoChanges first = awaitTask(repository.fetchChanges(std::nullopt, std::nullopt));
    EXPECT_TRUE(first.full());
    // The new user already has one list, the default one, before anything is created.
    ASSERT_EQ(first.lists().size(), 1);
    EXPECT_EQ(first.lists()[0].id(), first.defaultListId());
    EXPECT_EQ(first.lists()[0].name(), QStringLiteral("Todo"));
    EXPECT_TRUE(first.lists()[0].isOwner());
    EXPECT_TRUE(first.tasks().isEmpty());

    const Task task(kCreated, first.defaultListId(), QStringLiteral("Buy milk #shop"));
    // The nullopt is the base stamp, which a task new to the server doesn't have yet.
    const QList<Task> stored = awaitTask(repository.apply({{task, std::nullopt}}));

    // With the first answer's version as cursor, only what came later is returned: the one task,
    // equal to what apply() gave back. Preferences did not change in between and so are nullopt.
    const TodoChanges next = awaitTask(repository.fetchChanges(30, first.version()));
    EXPECT_FALSE(next.full());
    EXPECT_GT(next.version(), first.version());
    ASSERT_EQ(next.tasks().size(), 1);
    EXPECT_EQ(next.tasks()[0], stored[0]);
    EXPECT_TRUE(next.removedListIds().isEmpty());
    EXPECT_EQ(next.preferences(), std::nullopt);
}

TEST_F(TodoRepositoryServerTest, AppliesChangesInOrderAndReportsConflicts) {
    const QString listId =
        awaitTask(repository.fetchChanges(std::nullopt, std::nullopt)).defaultListId();
    // The two tasks link to each other: next holds 1700000000001, which is kCreated + 1, the
    // created value of the second task, and prev points back to kCreated.
    const Task first(kCreated, listId, QStringLiteral("Plan trip"), std::nullopt, std::nullopt,
                     std::nullopt, Json::parse(R"({"next":1700000000001,"notes":"Rome"})"));
    const Task second(kCreated + 1, listId, QStringLiteral("Book hotel"), std::nullopt,
                      std::nullopt, 0.25, Json::parse(R"({"prev":1700000000000})"));
    const QList<Task> stored =
        awaitTask(repository.apply({{first, std::nullopt}, {second, std::nullopt}}));
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].created(), kCreated);
    EXPECT_EQ(stored[1].created(), kCreated + 1);
    EXPECT_EQ(stored[0].notes(), QStringLiteral("Rome"));
    EXPECT_EQ(stored[1].storedPriority(), 0.25);
    // The stamp of stored[0] is the base of the next two calls. Without it they would be sent like
    // tasks new to the server.
    ASSERT_TRUE(stored[0].modified() && stored[1].modified());

    const Task edited = stored[0].withName(QStringLiteral("Plan the trip"));
    // The base equals the server's current stamp, so the edit is accepted and the task gets a new
    // stamp.
    const QList<Task> again = awaitTask(repository.apply({{edited, stored[0].modified()}}));
    EXPECT_EQ(again[0].name(), QStringLiteral("Plan the trip"));
    EXPECT_NE(again[0].modified(), stored[0].modified());

    // Sent again from the old stamp: the server's version moved on.
    const ApiException conflict = refusal(ignoring(
        repository.apply({{stored[0].withName(QStringLiteral("Other")), stored[0].modified()}})));
    EXPECT_EQ(conflict.statusCode(), 409);
    EXPECT_EQ(conflict.code(), QStringLiteral("todo_conflict"));
    // Each conflict carries the server's current task. Here it must equal again[0], the last
    // accepted edit, so the refused one left no trace.
    const Json& conflicts = conflict.error()["conflicts"];
    ASSERT_EQ(conflicts.size(), 1u);
    EXPECT_EQ(Task::fromJson(conflicts[0]["current"], answerJson), again[0]);

    // An unknown list has its own code, so a caller can tell it from a conflict.
    const ApiException lost = refusal(ignoring(repository.apply(
        {{Task(kCreated, QStringLiteral("no-such-list"), QStringLiteral("x")), std::nullopt}})));
    EXPECT_EQ(lost.code(), QStringLiteral("todo_list_not_found"));
}

TEST_F(TodoRepositoryServerTest, CreatesRenamesFetchesAndDeletesLists) {
    const TodoList made =
        awaitTask(repository.createList(QStringLiteral("Groceries"), QStringLiteral("c-1")));
    EXPECT_EQ(made.name(), QStringLiteral("Groceries"));
    EXPECT_TRUE(made.isOwner());
    // The same client id again is the same creation.
    EXPECT_EQ(
        awaitTask(repository.createList(QStringLiteral("Groceries"), QStringLiteral("c-1"))).id(),
        made.id());

    // The rename is based on made.version() and raises it, so from here on only renamed.version()
    // is current.
    const TodoList renamed =
        awaitTask(repository.renameList(made.id(), QStringLiteral("Food"), made.version()));
    EXPECT_EQ(renamed.name(), QStringLiteral("Food"));
    EXPECT_GT(renamed.version(), made.version());
    EXPECT_EQ(awaitTask(repository.fetchList(made.id())), renamed);

    // Uses the version from before the rename on purpose.
    const ApiException stale =
        refusal(ignoring(repository.renameList(made.id(), QStringLiteral("Late"), made.version())));
    EXPECT_EQ(stale.statusCode(), 409);

    awaitTask(repository.deleteList(made.id(), renamed.version()));
    const ApiException gone = refusal(ignoring(repository.fetchList(made.id())));
    EXPECT_EQ(gone.statusCode(), 404);

    const QString defaultListId =
        awaitTask(repository.fetchChanges(std::nullopt, std::nullopt)).defaultListId();
    // The current version is fetched first, so that the refusal comes from the list being the
    // default one and not from a stale version.
    const TodoList home = awaitTask(repository.fetchList(defaultListId));
    const ApiException kept = refusal(repository.deleteList(defaultListId, home.version()));
    EXPECT_EQ(kept.code(), QStringLiteral("todo_default_list"));
    EXPECT_EQ(kept.message(),
              QStringLiteral("This is your default todo list, which can't be deleted."));
}

TEST_F(TodoRepositoryServerTest, MovesATaskToAnotherList) {
    const QString home =
        awaitTask(repository.fetchChanges(std::nullopt, std::nullopt)).defaultListId();
    const TodoList work =
        awaitTask(repository.createList(QStringLiteral("Work"), QStringLiteral("c-2")));
    const Task task(kCreated, home, QStringLiteral("Send report"));
    const Task stored = awaitTask(repository.apply({{task, std::nullopt}}))[0];

    // A move answers with two tasks in a fixed order: first the old entry, marked deleted in the
    // source list, then the one in the target list.
    const QList<Task> moved = awaitTask(repository.move(stored, work.id()));
    ASSERT_EQ(moved.size(), 2);
    EXPECT_TRUE(moved[0].deleted());
    EXPECT_EQ(moved[0].listId(), home);
    EXPECT_EQ(moved[1].listId(), work.id());
    EXPECT_EQ(moved[1].name(), QStringLiteral("Send report"));

    // A task the server never stamped is sent with a null base and conflicts with the stored one.
    const Task unstamped(kCreated, work.id(), QStringLiteral("Send report"));
    EXPECT_EQ(refusal(ignoring(repository.move(unstamped, home))).code(),
              QStringLiteral("todo_conflict"));
}

TEST_F(TodoRepositoryServerTest, SharesAListAndTakesItBack) {
    const TodoList list =
        awaitTask(repository.createList(QStringLiteral("Family"), QStringLiteral("c-3")));
    // No role is passed to share(); the new member becomes an editor.
    const TodoMember bo = awaitTask(repository.share(list.id(), QStringLiteral("bo@example.com")));
    EXPECT_EQ(bo.email(), QStringLiteral("bo@example.com"));
    EXPECT_EQ(bo.role(), QStringLiteral("editor"));

    QList<TodoMember> members = awaitTask(repository.members(list.id()));
    ASSERT_EQ(members.size(), 2);
    EXPECT_EQ(members[0].email(), QStringLiteral("ann@example.com"));
    EXPECT_EQ(members[0].role(), QStringLiteral("owner"));
    EXPECT_EQ(members[1], bo);

    // Sharing twice with the same address is refused, unlike createList(), which answers a
    // repeated client id with the existing list.
    EXPECT_EQ(
        refusal(ignoring(repository.share(list.id(), QStringLiteral("bo@example.com")))).code(),
        QStringLiteral("already_member"));

    awaitTask(repository.revoke(list.id(), bo.userId()));
    members = awaitTask(repository.members(list.id()));
    ASSERT_EQ(members.size(), 1);
    // After bo is gone, the one member left is the owner, who can't be revoked.
    EXPECT_EQ(refusal(repository.revoke(list.id(), members[0].userId())).code(),
              QStringLiteral("cannot_remove_owner"));
}

TEST_F(TodoRepositoryServerTest, SavesPreferencesPatches) {
    EXPECT_EQ(awaitTask(repository.updatePreferences(
                  Json::parse(R"({"historydays":30,"notify":{"on":true,"time":"08:00"}})"))),
              Json::parse(R"({"historydays":30,"notify":{"on":true,"time":"08:00"}})"));
    // The patch is merged, not stored as a whole: null removes historydays, and within notify only
    // "on" changes, so {"on":true,"time":"08:00"} becomes {"on":false,"time":"08:00"}.
    const Json merged = awaitTask(
        repository.updatePreferences(Json::parse(R"({"historydays":null,"notify":{"on":false}})")));
    EXPECT_FALSE(merged.contains("historydays"));
    EXPECT_EQ(merged["notify"], Json::parse(R"({"on":false,"time":"08:00"})"));
    // A later full fetch must give the same merged object, which shows that it was stored.
    EXPECT_EQ(awaitTask(repository.fetchChanges(std::nullopt, std::nullopt)).preferences(), merged);
}

TEST_F(TodoRepositoryServerTest, IdsAreSentAsOnePathSegment) {
    // Unencoded, "x/../.." would reach another route.
    for (const char* id : {"x/../..", "a?version=1", "%2F", "../members"}) {
        SCOPED_TRACE(id);
        // Once encoded, each id is a single segment that names no list, hence 404. The percent
        // sign needs encoding too, or "%2F" would be decoded to a slash.
        EXPECT_EQ(refusal(ignoring(repository.fetchList(QString::fromUtf8(id)))).statusCode(), 404);
    }
}

TEST_F(TodoRepositoryServerTest, RejectedTokenSignsOutOnce) {
    // The fixture's repository sends nothing in this test, so the count of 1 comes from this one
    // alone, whose callback raises the same counter.
    TodoRepository stale(std::make_shared<ApiClient>(
        server.baseUrl(), std::make_shared<MemoryTokenStore>(QStringLiteral("not-a-token")),
        [this] { ++expiredCalls; }));
    const ApiException e = refusal(ignoring(stale.fetchChanges(std::nullopt, std::nullopt)));
    EXPECT_EQ(e.statusCode(), 401);
    EXPECT_EQ(e.code(), QStringLiteral("invalid_token"));
    EXPECT_EQ(expiredCalls, 1);
}

}  // namespace
}  // namespace velmora
