// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "todo/features/tasks/task.h"

namespace velmora {

/// One daily reminder notification.
struct Reminder {
    // A constructor rather than an aggregate: GCC 12 destroys an aggregate built in place as a
    // coroutine's argument twice.
    Reminder(QDateTime at, QString body, QString title)
        : at(std::move(at)), body(std::move(body)), title(std::move(title)) {}

    QDateTime at;
    QString body;
    QString title;
    bool operator==(const Reminder&) const = default;
};

/// How many days ahead reminders are planned.
inline constexpr int kReminderPlanDays = 14;

/// The local date-time of the moment's day at hhmm (hours × 100 + minutes), seconds 0.
QDateTime reminderTimeOn(const QDateTime& day, int hhmm);

/// The first reminder moment strictly after now.
QDateTime nextReminderTime(const QDateTime& now, int hhmm);

/// The reminders of the next 14 days in time order; days with nothing to remind of left out.
QList<Reminder> planReminders(const QList<Task>& tasks, const QDateTime& now, int hhmm);

/// The reminder listing what is overdue and due now as of `at`; none when nothing is.
std::optional<Reminder> reminderFor(const QList<Task>& tasks, const QDateTime& at);

}  // namespace velmora
