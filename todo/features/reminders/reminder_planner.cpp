// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/reminders/reminder_planner.h"

#include <QCoreApplication>

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <array>
#include <vector>

#include "todo/features/model_base/calendar_days.h"
#include "todo/features/tasks/task_group.h"

namespace velmora {

namespace {

constexpr int kListedPerGroup = 10;
constexpr int kMinutesPerDay = 24 * 60;

QDate localDate(const QDateTime& moment) {
    return moment.timeSpec() == Qt::LocalTime ? moment.date() : moment.toLocalTime().date();
}

QDateTime timeOnDate(QDate date, int hhmm) {
    // Hours and minutes beyond a day roll over into the next days, as calendar fields do.
    const qint64 hours = hhmm / 100;
    const qint64 minutes = ((hhmm % 100) + 100) % 100;
    const qint64 total = hours * 60 + minutes;
    const qint64 days =
        total >= 0 ? total / kMinutesPerDay : -((-total + kMinutesPerDay - 1) / kMinutesPerDay);
    const qint64 rest = total - days * kMinutesPerDay;
    return localDateTime(date.addDays(days), QTime(int(rest / 60), int(rest % 60)));
}

// The tasks of one group a reminder lists: the first in shown order and how many in all.
struct Listing {
    TaskGroup group;
    QStringList names;
    qsizetype count = 0;
};

QString sectionOf(const Listing& listing) {
    QStringList lines{listing.group.label()};
    for (const QString& name : listing.names) {
        lines.append(QStringLiteral("  - ") + name);
    }
    if (listing.count > kListedPerGroup) {
        lines.append(QCoreApplication::translate("velmora::ReminderPlanner", "  and %1 more")
                         .arg(listing.count - kListedPerGroup));
    }
    return lines.join(u'\n');
}

std::optional<Reminder> reminderOf(const QDateTime& at, const std::array<Listing, 2>& listings) {
    QStringList sections;
    qsizetype count = 0;
    for (const Listing& listing : listings) {
        if (listing.count > 0) {
            sections.append(sectionOf(listing));
            count += listing.count;
        }
    }
    if (sections.isEmpty()) {
        return std::nullopt;
    }
    const QString title =
        QCoreApplication::translate("velmora::ReminderPlanner", "Velmora: %1 %2 to do")
            .arg(count)
            .arg(count == 1 ? QCoreApplication::translate("velmora::ReminderPlanner", "task")
                            : QCoreApplication::translate("velmora::ReminderPlanner", "tasks"));
    return Reminder{at, sections.join(QStringLiteral("\n\n")), title};
}

// An open task of the plan; `slot` indexes its due day among the distinct due days, -1 for none.
struct OpenTask {
    const Task* task;
    qsizetype slot;
};

// The order of `groupTasks` within an open group: priority, then the older task, then input order.
struct ShownOrder {
    double priority;
    qint64 created;
    qsizetype index;
    bool operator<(const ShownOrder& other) const {
        if (const int byPriority = compareDoubles(priority, other.priority)) {
            return byPriority < 0;
        }
        return created != other.created ? created < other.created : index < other.index;
    }
};

// Adds an open task to the overdue (0) or now (1) members when it belongs to either group.
void place(const Task& task, qint64 daysToDue, qsizetype index,
           std::array<std::vector<ShownOrder>, 2>& members) {
    const TaskGroup group = openGroupOf(task, daysToDue);
    if (group == TaskGroup::overdue || group == TaskGroup::now) {
        members[group == TaskGroup::overdue ? 0 : 1].push_back(
            {task.priorityInDays(daysToDue), task.created(), index});
    }
}

// `unlisted`: members of the group left out of `members` because they cannot be among the first.
Listing listingOf(TaskGroup group, std::vector<ShownOrder>& members,
                  const std::vector<OpenTask>& open, qsizetype unlisted = 0) {
    const auto listed = std::min<qsizetype>(qsizetype(members.size()), kListedPerGroup);
    std::partial_sort(members.begin(), members.begin() + listed, members.end());
    Listing listing{group, {}, qsizetype(members.size()) + unlisted};
    for (qsizetype i = 0; i < listed; ++i) {
        listing.names.append(open[members[i].index].task->name());
    }
    return listing;
}

}  // namespace

QDateTime reminderTimeOn(const QDateTime& day, int hhmm) {
    return timeOnDate(localDate(day), hhmm);
}

QDateTime nextReminderTime(const QDateTime& now, int hhmm) {
    const QDateTime today = reminderTimeOn(now, hhmm);
    if (today > now) {
        return today;
    }
    return timeOnDate(localDate(now).addDays(1), hhmm);
}

QList<Reminder> planReminders(const QList<Task>& tasks, const QDateTime& now, int hhmm) {
    // What `reminderFor` finds on each day, without grouping every task 14 times: the open tasks
    // and their distinct due days are read once, an undated task is placed once (its group never
    // changes), and each day looks up one distance per due day.
    const CalendarBatch batch;
    std::vector<OpenTask> open;
    open.reserve(std::size_t(tasks.size()));
    std::vector<qsizetype> dated;
    std::array<std::vector<ShownOrder>, 2> undated;
    std::vector<qint64> dueDays;
    QHash<qint64, qsizetype> slotOfDay;
    for (const Task& task : tasks) {
        if (task.deleted() || task.completed()) {
            continue;
        }
        const auto index = qsizetype(open.size());
        qsizetype slot = -1;
        if (task.due()) {
            const qint64 day = localDayOf(*task.due());
            slot = slotOfDay.value(day, qsizetype(dueDays.size()));
            if (slot == qsizetype(dueDays.size())) {
                slotOfDay.insert(day, slot);
                dueDays.push_back(day);
            }
            dated.push_back(index);
        } else {
            place(task, 0, index, undated);
        }
        open.push_back({&task, slot});
    }
    // Only the first undated members of a group can be listed on any day; the rest are counted.
    std::array<qsizetype, 2> unlisted{};
    for (std::size_t g = 0; g < undated.size(); ++g) {
        const auto kept = std::min<std::size_t>(undated[g].size(), kListedPerGroup);
        std::partial_sort(undated[g].begin(), undated[g].begin() + qsizetype(kept),
                          undated[g].end());
        unlisted[g] = qsizetype(undated[g].size() - kept);
        undated[g].resize(kept);
    }
    const QDate first = localDate(nextReminderTime(now, hhmm));
    std::vector<qint64> daysToDue(dueDays.size());
    std::array<std::vector<ShownOrder>, 2> members;
    QList<Reminder> plan;
    for (int i = 0; i < kReminderPlanDays; ++i) {
        const QDateTime at = timeOnDate(first.addDays(i), hhmm);
        const qint64 today = localDayOf(at);
        for (std::size_t slot = 0; slot < dueDays.size(); ++slot) {
            daysToDue[slot] = daysBetween(dueDays[slot], today);
        }
        members = undated;
        for (const qsizetype k : dated) {
            place(*open[k].task, daysToDue[open[k].slot], k, members);
        }
        if (auto reminder =
                reminderOf(at, {listingOf(TaskGroup::overdue, members[0], open, unlisted[0]),
                                listingOf(TaskGroup::now, members[1], open, unlisted[1])})) {
            plan.append(std::move(*reminder));
        }
    }
    return plan;
}

std::optional<Reminder> reminderFor(const QList<Task>& tasks, const QDateTime& at) {
    const GroupedTasks grouped = groupTasks(tasks, at);
    std::array<Listing, 2> listings{Listing{TaskGroup::overdue, {}, 0},
                                    Listing{TaskGroup::now, {}, 0}};
    for (Listing& listing : listings) {
        const QList<Task>& members = grouped[listing.group];
        listing.count = members.size();
        for (qsizetype i = 0; i < members.size() && i < kListedPerGroup; ++i) {
            listing.names.append(members[i].name());
        }
    }
    return reminderOf(at, listings);
}

}  // namespace velmora
