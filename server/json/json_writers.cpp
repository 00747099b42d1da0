#include "server/json/json_writers.h"

namespace velmora::server {
namespace {

template <class T>
Json optionalJson(const std::optional<T>& value) {
    return value ? Json(*value) : Json(nullptr);
}

template <class T>
Json arrayOf(const std::vector<T>& values) {
    Json array = Json::array();
    for (const auto& value : values) {
        array.push_back(toJson(value));
    }
    return array;
}

}  // namespace

Json toJson(const User& user) {
    return Json{
        {"id", user.id}, {"email", user.email}, {"displayName", optionalJson(user.displayName)}};
}

Json toJson(const ListAccess& list) {
    return Json{{"id", list.list.id},
                {"name", list.list.name},
                {"role", list.role},
                {"version", list.list.version}};
}

Json toJson(const Member& member) {
    return Json{{"userId", member.userId},
                {"email", member.email},
                {"role", member.role},
                {"displayName", optionalJson(member.displayName)}};
}

Json toJson(const Task& task) {
    return Json{{"listId", task.listId},
                {"created", task.created},
                {"modified", task.modified},
                {"completed", optionalJson(task.completed)},
                {"priority", optionalJson(task.priority)},
                {"name", task.name},
                {"fields", task.fields},
                {"deleted", task.deleted}};
}

Json toJson(const SyncAnswer& answer) {
    return Json{{"version", answer.version},
                {"full", answer.full},
                {"defaultListId", answer.defaultListId},
                {"lists", arrayOf(answer.lists)},
                {"tasks", arrayOf(answer.tasks)},
                {"removedListIds", answer.removedListIds},
                {"preferences", optionalJson(answer.preferences)}};
}

}  // namespace velmora::server
