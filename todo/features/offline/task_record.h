// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <optional>

#include "core/base/json.h"
#include "todo/features/offline/task_key.h"
#include "todo/features/tasks/task.h"

namespace velmora {

/// One pending change of one task: a mutable holder of immutable tasks, owned by the engine.
class TaskRecord {
public:
    /// `base`: the server's version the change starts from, none for a new task; `current`: the
    /// task as the user left it; `sent`: the copy on its way to the server, if any.
    TaskRecord(std::optional<Task> base, Task current, std::optional<Task> sent = std::nullopt,
               bool fromGuest = false);

    const std::optional<Task>& base() const { return _base; }
    const Task& current() const { return _current; }
    const std::optional<Task>& sent() const { return _sent; }
    /// The number of the request `sent` belongs to among those of one push, 0 when unknown. One
    /// write can mark several requests ahead; the server takes each whole or not at all.
    quint64 sentBatch() const { return _sentBatch; }
    /// Copies sent earlier whose answer never came and of which the server showed no sign: one
    /// of them may still reach the server, held up on the way. Newest last.
    const QList<Task>& late() const { return _late; }
    /// The change was made while nobody was signed in.
    bool fromGuest() const { return _fromGuest; }
    /// Changes with every `setCurrent`, so an answer for what was sent can tell whether
    /// `current` is still that very version, not merely an equal one.
    quint64 revision() const { return _revision; }
    TaskKey key() const;

    void setBase(std::optional<Task> base) { _base = std::move(base); }
    void setCurrent(Task current);
    void setSent(std::optional<Task> sent, quint64 batch = 0);
    /// Moves the sent copy, if any, to the late ones.
    void makeSentLate();
    void clearLate() { _late.clear(); }
    /// The late copy `task` is, or looks built on, if any.
    const Task* lateLike(const Task& task) const;

    /// "base", "current", "sent", "sentBatch" only when known, "late" only when there are late
    /// copies, and "fromGuest" only when true.
    Json toJson() const;
    /// Throws TypeError unless "current" is a task object, "base" and "sent" are task objects or
    /// null, "sentBatch" is a whole number or null, "late" is an array of task objects or null,
    /// and "fromGuest" is a boolean or null.
    static TaskRecord fromJson(const Json& json);

private:
    std::optional<Task> _base;
    Task _current;
    std::optional<Task> _sent;
    quint64 _sentBatch = 0;
    QList<Task> _late;
    bool _fromGuest;
    quint64 _revision = 0;
};

}  // namespace velmora
