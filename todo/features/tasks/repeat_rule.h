// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace velmora {

/// What a repeat interval counts from; its name is what "after" stores.
enum class RepeatAfter { completed = 0, due = 1 };

inline QString nameOf(RepeatAfter after) {
    return after == RepeatAfter::due ? QStringLiteral("due") : QStringLiteral("completed");
}

/// The repeat rule of a task, read from and written to its "repeat" entry.
struct RepeatRule {
    /// Interval in days, 1 to 3650; a rule without one never gives a due date.
    std::optional<qint64> days;
    RepeatAfter after = RepeatAfter::completed;
    /// Allowed months, 1 = January … 12 = December; none allows every month.
    std::optional<QList<qint64>> months;
    /// Allowed days of the month; 32 is the last day of any month; none allows every day.
    std::optional<QList<qint64>> monthDays;
    /// Allowed weekdays, 0 = Sunday … 6 = Saturday; none allows every day.
    std::optional<QList<qint64>> weekdays;
    /// Names of the follow-up tasks still to come, the next one first.
    std::optional<QStringList> series;

    /// Whether the rule gives due dates (it has an interval).
    bool repeats() const { return days.has_value(); }

    bool operator==(const RepeatRule&) const = default;
};

}  // namespace velmora
