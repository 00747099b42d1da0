// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "todo/features/tasks/task.h"

#include <QDateTime>
#include <QHash>

namespace velmora {

/// `withDefaultDue` remembered per task version and local day. A list rebuild asks it of every
/// undated task, and each answer for a repeating one reads the rule and copies the field map.
class DefaultDueCache {
public:
    /// The task as lists show it: `withDefaultDue(task, now)`.
    Task shown(const Task& task, const QDateTime& now);

private:
    struct Entry {
        Task source;  // held, so its identity cannot be reused by another version
        Task shown;
    };

    QHash<qint64, Entry> _entries;  // by `created`; a clash only costs a recomputation
    qint64 _day = 0;
};

}  // namespace velmora
