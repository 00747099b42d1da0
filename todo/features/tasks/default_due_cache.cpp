// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/tasks/default_due_cache.h"

#include "todo/features/model_base/calendar_days.h"
#include "todo/features/tasks/repeating_tasks.h"

namespace velmora {

namespace {
// Versions replaced by edits stay behind until their task is asked again; a bound keeps a long
// session from holding them all.
constexpr qsizetype maxEntries = 1 << 18;
}  // namespace

Task DefaultDueCache::shown(const Task& task, const QDateTime& now) {
    if (task.due()) {
        return task;
    }
    const qint64 day = localDayOf(now);
    if (day != _day || _entries.size() >= maxEntries) {
        _entries.clear();
        _day = day;
    }
    auto found = _entries.find(task.created());
    if (found != _entries.end() && found->source.isSameVersion(task)) {
        return found->shown;
    }
    Entry entry{task, withDefaultDue(task, now)};
    Task result = entry.shown;
    _entries.insert(task.created(), std::move(entry));
    return result;
}

}  // namespace velmora
