// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/tasks/repeating_tasks.h"

#include <QSet>

#include "todo/features/model_base/calendar_days.h"

namespace velmora {

namespace {

constexpr int kMonthSearchDays = 800;
constexpr int kMonthTestDays = 400;  // after this many days the month test is dropped
// More than a week, so any weekday from 0 to 6 is reached before the search ends.
constexpr int kWeekdaySearchDays = 10;

// A missing list allows every value, while a list that is present but empty allows none.
bool _allows(const std::optional<QList<qint64>>& list, qint64 value) {
    return !list || list->contains(value);
}

QDate localDate(const QDateTime& moment) {
    return moment.timeSpec() == Qt::LocalTime ? moment.date() : moment.toLocalTime().date();
}

bool isMonthDayOf(QDate day, const std::optional<QList<qint64>>& monthDays) {
    if (_allows(monthDays, day.day())) {
        return true;
    }
    // Past the first test `monthDays` is known to hold a list, as a missing one would have
    // returned true. Tomorrow being the 1st makes this the last day of the month.
    if (day.addDays(1).day() != 1) {
        return false;
    }
    // Larger day numbers fall on the last day: on 28 February 29 to 37 are accepted, so 30, 31 and
    // the special 32 are met.
    for (int k = 1; k <= 9; ++k) {
        if (monthDays->contains(day.day() + k)) {
            return true;
        }
    }
    return false;
}

// A bounded forward search, one calendar day at a time, for the first day the rule allows.
QDate _firstAllowedDay(QDate start, const RepeatRule& rule) {
    // Month and day of the month are settled first; the weekday search then moves on from that day
    // without testing them again. For the 1st and Mondays, a 1st on a Saturday gives Monday the
    // 3rd.
    QDate day = start;
    for (int step = 0; step < kMonthSearchDays; ++step) {
        const bool monthAllowed = step >= kMonthTestDays || _allows(rule.months, day.month());
        if (monthAllowed && isMonthDayOf(day, rule.monthDays)) {
            break;
        }
        day = day.addDays(1);
    }
    if (rule.weekdays) {
        for (int step = 0; step < kWeekdaySearchDays; ++step) {
            if (rule.weekdays->contains(day.dayOfWeek() % 7)) {
                break;
            }
            day = day.addDays(1);
        }
    }
    return day;
}

// Moves only the date and keeps the local time of day; a moment whose day is already allowed comes
// back untouched.
QDateTime _firstAllowedDate(const QDateTime& moment, const RepeatRule& rule) {
    const QDate start = localDate(moment);
    const QDate day = _firstAllowedDay(start, rule);
    if (day == start) {
        return moment;
    }
    const QDateTime local = moment.timeSpec() == Qt::LocalTime ? moment : moment.toLocalTime();
    return localDateTime(day, local.time());
}

// `created` serves as a task's id, so storing it as `prev` links the new task back to the one it
// follows; `historyOf` walks these links.
Task _follower(const Task& task, qint64 id) {
    return task.copyAs(id).withName(task.name()).withNotes(task.notes()).withPrev(task.created());
}

}  // namespace

bool isMonthDay(const QDateTime& moment, const std::optional<QList<qint64>>& monthDays) {
    return isMonthDayOf(localDate(moment), monthDays);
}

// Counts the interval from completion, or from now if the task is not completed. A rule counting
// from the due date uses noon of that day, but falls back to the first base when the task has no
// due date.
std::optional<QDateTime> nextDueDate(const Task& task, const QDateTime& now) {
    const RepeatRule rule = task.repeat();
    if (!rule.days) {
        return std::nullopt;
    }
    QDateTime base = task.completed() ? fromMillis(*task.completed()) : now;
    if (rule.after == RepeatAfter::due && task.due()) {
        base = noonOf(fromMillis(*task.due()));
    }
    const QDateTime candidate = _firstAllowedDate(addDays(base, *rule.days), rule);
    // A result in the past is replaced by the first allowed day from today. Due on 1 March with 7
    // days and checked off on 20 March, the candidate is 8 March, so the search restarts on the
    // 20th.
    if (daysAway(candidate, now) < 0) {
        return _firstAllowedDate(now, rule);
    }
    return candidate;
}

// The result is a copy with a due date at noon; a task that has one, or has no interval, is
// returned as it is. Changes to the steps of `nextDueDate` must be repeated here.
Task withDefaultDue(const Task& task, const QDateTime& now) {
    if (task.due()) {
        return task;
    }
    const RepeatRule rule = task.repeat();
    if (!rule.days) {
        return task;
    }
    // `nextDueDate` in whole days: every list rebuild asks this of each undated repeating task,
    // and only the day is kept, so no local time conversion is needed.
    const qint64 today = localDayOf(now);
    const qint64 base = task.completed() ? localDayOf(*task.completed()) : today;
    qint64 day = _firstAllowedDay(QDate::fromJulianDay(base + *rule.days), rule).toJulianDay();
    if (day < today) {
        day = _firstAllowedDay(QDate::fromJulianDay(today), rule).toJulianDay();
    }
    return task.withDue(fromMillis(noonMillisOfDay(day)));
}

QList<Task> checkOff(const Task& task, const TaskExists& exists, const NewTaskId& newId,
                     const QDateTime& now) {
    Task done = task.withCompleted(now.toMSecsSinceEpoch());
    // A link to a task that no longer exists has to go first, because `recur` creates nothing for
    // a task with a `next`.
    if (done.next() && !exists(*done.next())) {
        done = done.withNext(std::nullopt);
    }
    return recur(done, newId, now);
}

// Returns the task itself first, followed by the tasks made from it. Since `next` is set on the
// result, passing that task in again creates no second follower.
QList<Task> recur(const Task& task, const NewTaskId& newId, const QDateTime& now) {
    if (!task.completed() || task.next()) {
        return {task};
    }
    const RepeatRule rule = task.repeat();
    Task done = task;
    QList<Task> made;
    if (rule.series) {
        Task step = _follower(done, newId())
                        .withName(rule.series->first())
                        .withStoredPriority(done.priorityAt(now))
                        .withSeries(rule.series->mid(1))
                        .withRepeatDays()
                        .withDue(std::nullopt);
        done = done.withNext(step.created());
        made.append(step);
    }
    if (rule.days) {
        const Task occurrence = _follower(done, newId());
        const Task due = occurrence.withDue(nextDueDate(occurrence, now));
        // When the rule has both a series and an interval, this link replaces the one to the
        // series step, which still points back through `prev`.
        done = done.withNext(due.created());
        made.append(due);
    }
    made.prepend(done);
    return made;
}

// Leaves `next` in place, so checking the task off again makes no duplicate while its follower
// exists.
Task uncheck(const Task& task) {
    return task.withCompleted(std::nullopt);
}

QList<HistoryEntry> historyOf(const Task& task, const TaskLookup& lookup) {
    QList<HistoryEntry> entries;
    // Guards against links that form a circle: an id already seen ends the walk.
    QSet<qint64> visited{task.created()};
    const auto predecessor = [&](const Task& current) -> std::optional<Task> {
        const std::optional<qint64> id = current.prev();
        if (!id || visited.contains(*id)) {
            return std::nullopt;
        }
        visited.insert(*id);
        return lookup(*id);
    };
    // An open task has no completion to list, so the walk starts at its predecessor. Entries come
    // out with the nearest task first, and predecessors that are not completed are passed over
    // without ending the walk.
    std::optional<Task> current = task.completed() ? std::optional<Task>(task) : predecessor(task);
    while (current) {
        if (current->completed()) {
            entries.append({*current->completed(), current->name()});
        }
        current = predecessor(*current);
    }
    return entries;
}

}  // namespace velmora
