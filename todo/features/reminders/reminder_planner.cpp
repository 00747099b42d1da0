#include "todo/features/reminders/reminder_planner.h"

#include <QStringList>

#include "todo/features/preferences/calendar_days.h"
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

QString sectionOf(TaskGroup group, const QList<Task>& tasks) {
    QStringList lines{group.label()};
    for (qsizetype i = 0; i < tasks.size() && i < kListedPerGroup; ++i) {
        lines.append(QStringLiteral("  - ") + tasks[i].name());
    }
    if (tasks.size() > kListedPerGroup) {
        lines.append(QStringLiteral("  and %1 more").arg(tasks.size() - kListedPerGroup));
    }
    return lines.join(u'\n');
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
    const QDate first = localDate(nextReminderTime(now, hhmm));
    QList<Reminder> plan;
    for (int i = 0; i < kReminderPlanDays; ++i) {
        if (auto reminder = reminderFor(tasks, timeOnDate(first.addDays(i), hhmm))) {
            plan.append(std::move(*reminder));
        }
    }
    return plan;
}

std::optional<Reminder> reminderFor(const QList<Task>& tasks, const QDateTime& at) {
    const GroupedTasks grouped = groupTasks(tasks, at);
    QStringList sections;
    qsizetype count = 0;
    for (const TaskGroup group : {TaskGroup(TaskGroup::overdue), TaskGroup(TaskGroup::now)}) {
        const QList<Task>& members = grouped[group];
        if (!members.isEmpty()) {
            sections.append(sectionOf(group, members));
            count += members.size();
        }
    }
    if (sections.isEmpty()) {
        return std::nullopt;
    }
    const QString title = QStringLiteral("Velmora: %1 %2 to do")
                              .arg(count)
                              .arg(count == 1 ? QStringLiteral("task") : QStringLiteral("tasks"));
    return Reminder{at, sections.join(QStringLiteral("\n\n")), title};
}

}  // namespace velmora
