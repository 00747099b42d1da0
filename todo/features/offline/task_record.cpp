// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/offline/task_record.h"

#include "core/base/json_reader.h"
#include "todo/features/offline/merge_rules.h"
#include "todo/features/offline/sent_evidence.h"
#include "todo/features/offline/task_key.h"

namespace velmora {

namespace {

// Carries one pending change through sending and storage. An edit replaces the current task and
// raises the revision, a send puts a copy beside it with its batch number, and an unanswered copy
// moves to a short list of late ones. A task can then be matched against those late copies. The
// JSON form keeps all of this except the revision, which starts again at 0 when a record is read.
constexpr const char* kWhat = "task record";
// Enough for the few sends a held-up network can still deliver.
constexpr qsizetype kMostLate = 4;

Json jsonOf(const std::optional<Task>& task) {
    return task ? task->toJson() : Json(nullptr);
}

std::optional<Task> optionalTask(const Json& json, const char* key) {
    const Json& value = memberOf(json, key);
    if (value.is_null()) {
        return std::nullopt;
    }
    return Task::fromJson(value, storedJson);
}

QList<Task> lateTasks(const Json& json) {
    if (memberOf(json, "late").is_null()) {
        return {};
    }
    QList<Task> late;
    for (const Json& task : storedJson.requiredObjectArray(json, "late", kWhat)) {
        late.append(Task::fromJson(task, storedJson));
    }
    return late;
}

}  // namespace

TaskRecord::TaskRecord(std::optional<Task> base, Task current, std::optional<Task> sent,
                       bool fromGuest)
    : _base(std::move(base)),
      _current(std::move(current)),
      _sent(std::move(sent)),
      _fromGuest(fromGuest) {}

// Derived on each call, so a change of list or `created` in `current` changes the key, and a map
// holding the record must be updated with it.
TaskKey TaskRecord::key() const {
    return taskKey(_current.listId(), _current.created());
}

void TaskRecord::setCurrent(Task current) {
    _current = std::move(current);
    ++_revision;
}

void TaskRecord::setSent(std::optional<Task> sent, quint64 batch) {
    _sent = std::move(sent);
    // Tests the member just assigned, so clearing the sent copy also resets the batch, whatever
    // number was passed.
    _sentBatch = _sent ? batch : 0;
}

void TaskRecord::makeSentLate() {
    if (!_sent) {
        return;
    }
    _late.append(*std::exchange(_sent, std::nullopt));
    _sentBatch = 0;
    // With four late copies held, a fifth is appended and the first, the oldest, is dropped.
    if (_late.size() > kMostLate) {
        _late.removeFirst();
    }
}

// Equal content is tried on all copies before the looser evidence, so an exact match wins over a
// likely one. The pointer leads into `_late` and is valid only until that list changes.
const Task* TaskRecord::lateLike(const Task& task) const {
    for (const Task& copy : _late) {
        if (sameContent(copy, task)) {
            return &copy;
        }
    }
    // Another device may have changed a new task since it arrived. A change to a task the
    // server had keeps its base as the ancestor: a guess could hide that it started a follow-up.
    if (_base) {
        return nullptr;
    }
    for (const Task& copy : _late) {
        if (sentEvidence(_base, copy, task, false) == SentEvidence::LikelyTaken) {
            return &copy;
        }
    }
    return nullptr;
}

Json TaskRecord::toJson() const {
    Json json = Json::object();
    json["base"] = jsonOf(_base);
    json["current"] = _current.toJson();
    json["sent"] = jsonOf(_sent);
    // An unknown batch is left out and reads back as 0, the same value.
    if (_sent && _sentBatch != 0) {
        json["sentBatch"] = _sentBatch;
    }
    if (!_late.isEmpty()) {
        Json late = Json::array();
        for (const Task& task : _late) {
            late.push_back(task.toJson());
        }
        json["late"] = std::move(late);
    }
    if (_fromGuest) {
        json["fromGuest"] = true;
    }
    return json;
}

TaskRecord TaskRecord::fromJson(const Json& json) {
    storedJson.requireObject(json, kWhat);
    const Json& current = memberOf(json, "current");
    storedJson.requireObject(current, "current task of a record");
    TaskRecord record(optionalTask(json, "base"), Task::fromJson(current, storedJson),
                      optionalTask(json, "sent"),
                      storedJson.optionalBoolean(json, "fromGuest", kWhat));
    // Any number does: it only tells the requests of one push apart.
    const std::optional<qint64> batch = storedJson.optionalInteger(json, "sentBatch", kWhat);
    // Going through `setSent` drops a batch stored without a sent copy: a null "sent" with
    // "sentBatch" 7 gives 0. The copy is passed by value, so assigning it back to itself is
    // harmless.
    record.setSent(record._sent, quint64(batch.value_or(0)));
    record._late = lateTasks(json);
    return record;
}

}  // namespace velmora
