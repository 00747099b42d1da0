// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <array>
#include <optional>

namespace velmora {

/// The day distances that grouping needs, for many tasks on one day. Due dates are local noons
/// shared by many tasks, so their distances are remembered in a small table that stays in the
/// processor's cache; a check-off time is compared with the first instants of the days that
/// bound the completed groups and converted exactly only near one of them. Both give the same
/// answers as `daysFromDay`, without a look-up in the calendar's large shared memo per task.
class TaskGroupDays {
public:
    explicit TaskGroupDays(qint64 today);

    /// `daysFromDay(due, today)`.
    qint64 toDue(qint64 due);
    /// The index of the completed group of a task checked off at `completed`, or none when it
    /// was a year ago or more.
    std::optional<int> completedGroup(qint64 completed) const;

private:
    struct Slot {
        qint64 due = 0;
        qint64 days = 0;
        bool used = false;
    };
    // The first local day of an age bound, and roughly when it starts.
    struct Bound {
        qint64 day = 0;
        qint64 start = 0;
        int group = 0;
    };

    bool _isOnOrAfter(qint64 millis, const Bound& bound) const;

    static constexpr int kSlotBits = 9;
    static constexpr int kBounds = 4;

    qint64 _today;
    std::array<Slot, std::size_t(1) << kSlotBits> _slots{};
    std::array<Bound, kBounds> _bounds{};
    int _boundCount = 0;
};

}  // namespace velmora
