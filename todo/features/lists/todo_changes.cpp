// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/lists/todo_changes.h"

#include "core/base/errors.h"
#include "todo/features/lists/answer_reading.h"

namespace velmora {

namespace {

constexpr const char* what = "changes";

QList<TodoList> listsOf(const Json& json) {
    const Json& array = answerJson.requiredArray(json, "lists", what);
    QList<TodoList> lists;
    lists.reserve(qsizetype(array.size()));
    for (const Json& element : array) {
        lists.append(TodoList::fromJson(element));
    }
    return lists;
}

QList<Task> tasksOf(const Json& json) {
    const Json& array = answerJson.requiredArray(json, "tasks", what);
    QList<Task> tasks;
    tasks.reserve(qsizetype(array.size()));
    for (const Json& element : array) {
        tasks.append(Task::fromJson(element));
    }
    return tasks;
}

QStringList removedListIdsOf(const Json& json) {
    const Json& array = answerJson.requiredArray(json, "removedListIds", what);
    QStringList ids;
    ids.reserve(qsizetype(array.size()));
    for (const Json& element : array) {
        // Checked before get_ref, which would throw the JSON library's own error instead of a
        // message naming the field. One element of another type rejects the whole answer.
        if (!element.is_string()) {
            throw TypeError(QStringLiteral(
                "In the server's changes, \"removedListIds\" must hold only texts."));
        }
        ids.append(toQString(element.get_ref<const std::string&>()));
    }
    return ids;
}

std::optional<Json> preferencesOf(const Json& json) {
    const Json& value = memberOf(json, "preferences");
    // Null becomes nullopt, while an empty object passes on as a value, so the two stay distinct.
    if (value.is_null()) {
        return std::nullopt;
    }
    if (!value.is_object()) {
        throw TypeError(
            QStringLiteral("In the server's changes, \"preferences\" must be an object or null."));
    }
    // The optional holds its own copy, so the result does not depend on `json` staying alive.
    return value;
}

}  // namespace

TodoChanges::TodoChanges(qint64 version, bool full, QString defaultListId, QList<TodoList> lists,
                         QList<Task> tasks, QStringList removedListIds,
                         std::optional<Json> preferences)
    : _version(version),
      _full(full),
      _defaultListId(std::move(defaultListId)),
      _lists(std::move(lists)),
      _tasks(std::move(tasks)),
      _removedListIds(std::move(removedListIds)),
      _preferences(std::move(preferences)) {}

TodoChanges TodoChanges::fromJson(const Json& json) {
    // Comes first because the reads below look up members by name.
    answerJson.requireObject(json, what);
    const qint64 version = answerJson.requiredNumber(json, "version", what);
    const bool full = answerJson.requiredBoolean(json, "full", what);
    QString defaultListId = answerJson.requiredText(json, "defaultListId", what);
    QList<TodoList> lists = listsOf(json);
    QList<Task> tasks = tasksOf(json);
    return TodoChanges(version, full, std::move(defaultListId), std::move(lists), std::move(tasks),
                       removedListIdsOf(json), preferencesOf(json));
}

}  // namespace velmora
