// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/todo_api/todo_repository.h"

#include <QStringList>

#include "core/base/errors.h"
#include "core/base/json_reader.h"

namespace velmora {

namespace {

// Talks to the lists-and-tasks endpoints, one request per operation. Each operation copies the
// client and the limit, builds its path and body, awaits the client and turns the reply into model
// values; deletions give nothing back. Parameters are taken by value because a coroutine keeps its
// own copies of those, while a reference could dangle during the wait. A reply without a body
// fails the check for an object or array wherever a result is expected.
QString listPath(const QString& listId) {
    return QStringLiteral("/v1/todo/lists/") + encodePathSegment(listId);
}

// The task's JSON without "modified", followed by the base stamp when it is known.
Json changeJson(const TaskChange& change) {
    Json json = change.task.toJson();
    json.erase("modified");
    // A task without a base stamp sends no "baseModified" member at all rather than null. With a
    // base of 7 the member is 7, whatever stamp the task itself carried.
    if (change.baseModified) {
        json["baseModified"] = *change.baseModified;
    }
    return json;
}

QList<Task> tasksOfAnswer(const std::optional<Json>& reply) {
    constexpr const char* what = "answer";
    // Kept in a named value so that it outlives the loop over its array. No reply becomes null
    // here and fails the object check.
    const Json body = reply.value_or(Json());
    answerJson.requireObject(body, what);
    QList<Task> tasks;
    for (const Json& element : answerJson.requiredArray(body, "tasks", what)) {
        tasks.append(Task::fromJson(element, answerJson));
    }
    return tasks;
}

// The caller pairs answer tasks with its records by position: a short, long or reordered
// answer would attach stamps to the wrong tasks.
void checkAnswerMatches(const QList<TaskChange>& sent, const QList<Task>& answered) {
    // Checked first, because the loop below indexes both lists with one counter. Three sent and
    // two answered stops here.
    if (answered.size() != sent.size()) {
        throw FormatException(QStringLiteral("The server answered with %1 tasks for %2 sent.")
                                  .arg(answered.size())
                                  .arg(sent.size()));
    }
    for (qsizetype i = 0; i < sent.size(); ++i) {
        const Task& task = sent[i].task;
        // List id and creation stamp together identify a task here. Other fields are not compared,
        // so the stored task may differ from the one sent, in its modified stamp for example.
        if (answered[i].listId() != task.listId() || answered[i].created() != task.created()) {
            throw FormatException(
                QStringLiteral("The server answered with other tasks than the ones sent."));
        }
    }
}

}  // namespace

TodoRepository::TodoRepository(std::shared_ptr<ApiClient> client, std::chrono::milliseconds limit)
    : _client(std::move(client)), _limit(limit) {}

// Each operation keeps its own copy of the client and the limit, so it never touches the
// repository after a wait.

QCoro::Task<TodoChanges> TodoRepository::fetchChanges(std::optional<int> history,
                                                      std::optional<qint64> since) {
    const auto client = _client;
    const auto limit = _limit;
    QStringList query;
    if (since) {
        query.append(QStringLiteral("since=") + QString::number(*since));
    }
    if (history) {
        query.append(QStringLiteral("history=") + QString::number(*history));
    }
    QString path = QStringLiteral("/v1/todo/sync");
    if (!query.isEmpty()) {
        path += QLatin1Char('?') + query.join(QLatin1Char('&'));
    }
    const std::optional<Json> reply = co_await client->get(path, limit);
    co_return TodoChanges::fromJson(reply.value_or(Json()));
}

// The changes stay in the coroutine past the wait, as the answer is checked against them before
// anything is returned.
QCoro::Task<QList<Task>> TodoRepository::apply(QList<TaskChange> changes) {
    const auto client = _client;
    const auto limit = _limit;
    Json body = Json::object();
    // Set up front so that an empty change list sends "tasks": [] and not an object without the
    // member.
    body["tasks"] = Json::array();
    for (const TaskChange& change : changes) {
        body["tasks"].push_back(changeJson(change));
    }
    const std::optional<Json> reply =
        co_await client->post(QStringLiteral("/v1/todo/changes"), std::move(body), limit);
    QList<Task> answered = tasksOfAnswer(reply);
    checkAnswerMatches(changes, answered);
    co_return answered;
}

QCoro::Task<TodoList> TodoRepository::createList(QString name, QString clientId) {
    const auto client = _client;
    const auto limit = _limit;
    const Json body{{"name", toStdString(name)}, {"clientId", toStdString(clientId)}};
    const std::optional<Json> reply =
        co_await client->post(QStringLiteral("/v1/todo/lists"), body, limit);
    co_return TodoList::fromJson(reply.value_or(Json()));
}

QCoro::Task<TodoList> TodoRepository::renameList(QString listId, QString name, qint64 version) {
    const auto client = _client;
    const auto limit = _limit;
    const QString path = listPath(listId);
    const Json body{{"name", toStdString(name)}, {"version", version}};
    const std::optional<Json> reply = co_await client->patch(path, body, limit);
    co_return TodoList::fromJson(reply.value_or(Json()));
}

QCoro::Task<void> TodoRepository::deleteList(QString listId, qint64 version) {
    const auto client = _client;
    const auto limit = _limit;
    const QString path = listPath(listId) + QStringLiteral("?version=") + QString::number(version);
    co_await client->remove(path, limit);
}

QCoro::Task<TodoList> TodoRepository::fetchList(QString listId) {
    const auto client = _client;
    const auto limit = _limit;
    const QString path = listPath(listId);
    const std::optional<Json> reply = co_await client->get(path, limit);
    co_return TodoList::fromJson(reply.value_or(Json()));
}

QCoro::Task<QList<Task>> TodoRepository::move(Task task, QString targetListId) {
    const auto client = _client;
    const auto limit = _limit;
    const QString path = listPath(task.listId()) + QStringLiteral("/tasks/") +
                         QString::number(task.created()) + QStringLiteral("/move");
    // Unlike in changeJson(), an unknown stamp is sent here as an explicit null.
    const Json body{{"targetListId", toStdString(targetListId)},
                    {"baseModified", task.modified() ? Json(*task.modified()) : Json()}};
    const std::optional<Json> reply = co_await client->post(path, body, limit);
    // checkAnswerMatches() does not apply here: one task is sent but the answer may hold several,
    // so they cannot be paired with the request by position.
    co_return tasksOfAnswer(reply);
}

QCoro::Task<QList<TodoMember>> TodoRepository::members(QString listId) {
    const auto client = _client;
    const auto limit = _limit;
    const QString path = listPath(listId) + QStringLiteral("/members");
    const std::optional<Json> reply = co_await client->get(path, limit);
    // This answer is a bare array, not an object with a member, so it is checked by hand. An empty
    // array is valid and gives an empty list.
    if (!reply || !reply->is_array()) {
        throw TypeError(QStringLiteral("The server's member list is not a JSON array."));
    }
    QList<TodoMember> members;
    for (const Json& element : *reply) {
        members.append(TodoMember::fromJson(element));
    }
    co_return members;
}

QCoro::Task<TodoMember> TodoRepository::share(QString listId, QString email) {
    const auto client = _client;
    const auto limit = _limit;
    const QString path = listPath(listId) + QStringLiteral("/members");
    Json body = Json::object();
    body["email"] = toStdString(email);
    const std::optional<Json> reply = co_await client->post(path, std::move(body), limit);
    co_return TodoMember::fromJson(reply.value_or(Json()));
}

QCoro::Task<void> TodoRepository::revoke(QString listId, QString userId) {
    const auto client = _client;
    const auto limit = _limit;
    // Encoded like the list id, so a "/" in a user id stays inside its segment.
    const QString path = listPath(listId) + QStringLiteral("/members/") + encodePathSegment(userId);
    co_await client->remove(path, limit);
}

QCoro::Task<Json> TodoRepository::updatePreferences(Json patch) {
    const auto client = _client;
    const auto limit = _limit;
    const std::optional<Json> reply =
        co_await client->patch(QStringLiteral("/v1/todo/preferences"), std::move(patch), limit);
    const Json body = reply.value_or(Json());
    answerJson.requireObject(body, "answer");
    const Json& preferences = memberOf(body, "preferences");
    if (!preferences.is_object()) {
        throw TypeError(
            QStringLiteral("In the server's answer, \"preferences\" must be an object."));
    }
    // Returns a copy of the member, since body ends with the coroutine.
    co_return preferences;
}

}  // namespace velmora
