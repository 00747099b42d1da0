#include "todo/features/offline/task_record.h"

#include "todo/features/offline/stored_json.h"
#include "todo/features/offline/task_key.h"

namespace velmora {

namespace {

constexpr const char* kWhat = "task record";

Json jsonOf(const std::optional<Task>& task) {
    return task ? task->toJson() : Json(nullptr);
}

std::optional<Task> optionalTask(const Json& json, const char* key) {
    const Json& value = stored::memberOf(json, key);
    if (value.is_null()) {
        return std::nullopt;
    }
    return Task::fromJson(value);
}

}  // namespace

TaskRecord::TaskRecord(std::optional<Task> base, Task current, std::optional<Task> sent,
                       bool fromGuest)
    : _base(std::move(base)),
      _current(std::move(current)),
      _sent(std::move(sent)),
      _fromGuest(fromGuest) {}

QString TaskRecord::key() const {
    return taskKey(_current.listId(), _current.created());
}

void TaskRecord::setCurrent(Task current) {
    _current = std::move(current);
    ++_revision;
}

Json TaskRecord::toJson() const {
    Json json = Json::object();
    json["base"] = jsonOf(_base);
    json["current"] = _current.toJson();
    json["sent"] = jsonOf(_sent);
    if (_fromGuest) {
        json["fromGuest"] = true;
    }
    return json;
}

TaskRecord TaskRecord::fromJson(const Json& json) {
    stored::requireObject(json, kWhat);
    const Json& current = stored::memberOf(json, "current");
    stored::requireObject(current, "current task of a record");
    return TaskRecord(optionalTask(json, "base"), Task::fromJson(current),
                      optionalTask(json, "sent"),
                      stored::optionalBoolean(json, "fromGuest", kWhat));
}

}  // namespace velmora
