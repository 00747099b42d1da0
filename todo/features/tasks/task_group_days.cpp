// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/tasks/task_group_days.h"

#include "todo/features/model_base/calendar_days.h"
#include "todo/features/tasks/task_group.h"

namespace velmora {

namespace {

constexpr qint64 kDayMillis = 86'400'000;
// Farther than this from the rough start of a local day (its noon less 12 hours), an instant is
// surely on its side of the day's start: the UTC offsets of a zone span 26 hours at most, and a
// skipped day moves a noon by one day at most.
constexpr qint64 kSureDistance = 3 * kDayMillis;

// The first local day whose age seen from `today` is below `ageDays`: daysBetween only grows
// with the day, so the completed group follows from a comparison with this day.
qint64 firstDayYoungerThan(qint64 ageDays, qint64 today) {
    qint64 day = today - ageDays + 1;
    while (daysBetween(day - 1, today) > -ageDays) {
        --day;
    }
    while (daysBetween(day, today) <= -ageDays) {
        ++day;
    }
    return day;
}

}  // namespace

TaskGroupDays::TaskGroupDays(qint64 today) : _today(today) {
    // Youngest first, as the groups are tried.
    for (int i = TaskGroup::kCount - 1; i >= 0; --i) {
        const std::optional<int> age = TaskGroup::values()[i].ageDays();
        if (!age || _boundCount == kBounds) {
            continue;
        }
        const qint64 day = firstDayYoungerThan(*age, today);
        _bounds[_boundCount++] = {day, noonMillisOfDay(day) - kDayMillis / 2, i};
    }
}

qint64 TaskGroupDays::toDue(qint64 due) {
    Slot& slot = _slots[(quint64(due) * 0x9E3779B97F4A7C15ULL) >> (64 - kSlotBits)];
    if (!slot.used || slot.due != due) {
        slot = {due, daysFromDay(due, _today), true};
    }
    return slot.days;
}

std::optional<int> TaskGroupDays::completedGroup(qint64 completed) const {
    for (int i = 0; i < _boundCount; ++i) {
        if (_isOnOrAfter(completed, _bounds[i])) {
            return _bounds[i].group;
        }
    }
    return std::nullopt;
}

bool TaskGroupDays::_isOnOrAfter(qint64 millis, const Bound& bound) const {
    if (millis >= bound.start + kSureDistance) {
        return true;
    }
    if (millis < bound.start - kSureDistance) {
        return false;
    }
    return localDayOf(millis) >= bound.day;
}

}  // namespace velmora
