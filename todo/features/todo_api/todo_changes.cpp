// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/todo_api/todo_changes.h"

#include "core/base/errors.h"
#include "core/base/json_reader.h"

namespace velmora {

namespace {

constexpr const char* what = "changes";

// One bad element fails the whole answer: the exception leaves the loop and the lists read so far
// are dropped. An empty array gives an empty list.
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
        tasks.append(Task::fromJson(element, answerJson));
    }
    return tasks;
}

// Copies the object, so the result stays valid after the parsed answer is gone.
std::optional<Json> preferencesOf(const Json& json) {
    const Json* preferences = answerJson.optionalObject(json, "preferences", what);
    return preferences ? std::optional<Json>(*preferences) : std::nullopt;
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
    answerJson.requireObject(json, what);
    const qint64 version = answerJson.requiredNumber(json, "version", what);
    const bool full = answerJson.requiredBoolean(json, "full", what);
    QString defaultListId = answerJson.requiredText(json, "defaultListId", what);
    QList<TodoList> lists = listsOf(json);
    QList<Task> tasks = tasksOf(json);
    return TodoChanges(version, full, std::move(defaultListId), std::move(lists), std::move(tasks),
                       answerJson.requiredTexts(json, "removedListIds", what), preferencesOf(json));
}

}  // namespace velmora
