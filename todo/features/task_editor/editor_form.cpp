// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_editor/editor_form.h"

#include <QRegularExpression>
#include <algorithm>

#include "todo/features/model_base/calendar_days.h"
#include "todo/features/model_base/field_values.h"

namespace velmora {

namespace {

// Turns a task into the texts and ticks of its editor and writes back only what the user changed.
// EditorForm::of fills the form, and repeatForm, seriesNames and enteredRule read it in the shapes
// needed for comparing and saving. EditorEdits takes its snapshots from the opened task once;
// apply compares a form with them and lays the differences on whichever copy it is given. Typed
// numbers stay text until enteredRule or _applyDue sends them through wholeNumberOr.
std::set<int> setOf(const std::optional<QList<qint64>>& values) {
    std::set<int> result;
    for (qint64 value : values.value_or(QList<qint64>())) {
        result.insert(int(value));
    }
    return result;
}

// No selection becomes an absent list rather than an empty one. The set makes the values ascending
// and free of duplicates.
std::optional<QList<qint64>> listOf(const std::set<int>& values) {
    if (values.empty()) {
        return std::nullopt;
    }
    return QList<qint64>(values.begin(), values.end());
}

// The set's order makes equal selections give equal texts: ticking 3 and then 1 yields "1,3", just
// as the other way round.
QString joined(const std::set<int>& values) {
    QStringList parts;
    for (int value : values) {
        parts.append(QString::number(value));
    }
    return parts.join(',');
}

}  // namespace

// With limits 1 to 1000, " -5 " gives 1 and "5000" gives 1000, while "12.5" and a blank text do
// not match and give the fallback, itself clamped.
int wholeNumberOr(const QString& text, int fallback, int lowest, int highest) {
    static const QRegularExpression wholeNumber(QStringLiteral("^\\s*([+-]?)([0-9]+)\\s*$"));
    const QRegularExpressionMatch match = wholeNumber.match(text);
    if (!match.hasMatch()) {
        return std::clamp(fallback, lowest, highest);
    }
    const bool negative = match.captured(1) == QStringLiteral("-");
    bool fits = false;
    const qint64 magnitude = match.captured(2).toLongLong(&fits);
    // The capture holds digits only, so a failed conversion means a number beyond 64 bits, and the
    // sign alone picks the limit.
    if (!fits) {
        return negative ? lowest : highest;
    }
    return int(std::clamp<qint64>(negative ? -magnitude : magnitude, lowest, highest));
}

EditorForm EditorForm::of(const Task& task) {
    const RepeatRule rule = task.repeat();
    EditorForm form;
    form.name = task.name();
    form.notes = task.notes().value_or(QString());
    if (task.due()) {
        form.due = fromMillis(*task.due());
    }
    form.nowDays = QString::number(task.nowDays());
    form.hide = task.availableDays().has_value();
    // While the switch is off, "30" is only the text the field starts with once the user turns it
    // on.
    form.availableDays =
        task.availableDays() ? QString::number(*task.availableDays()) : QStringLiteral("30");
    form.repeats = rule.days.has_value();
    form.days = rule.days ? QString::number(*rule.days) : QStringLiteral("1");
    form.after = rule.after;
    form.specific = rule.months || rule.monthDays || rule.weekdays;
    form.months = setOf(rule.months);
    form.monthdays = setOf(rule.monthDays);
    form.weekdays = setOf(rule.weekdays);
    form.series = rule.series.value_or(QStringList());
    // A field to type the next name into, unless the series is already as long as it may be.
    if (form.series.size() < kMaxSeriesLength) {
        form.series.append(QString());
    }
    return form;
}

// The values are matched to RepeatForm's members by position. Several neighbours share a type, so
// a changed member order could still compile and compare the wrong parts.
RepeatForm EditorForm::repeatForm() const {
    return RepeatForm{after,   days,     joined(monthdays), joined(months),
                      repeats, specific, joined(weekdays)};
}

QStringList EditorForm::seriesNames() const {
    QStringList names;
    for (const QString& entry : series) {
        const QString name = entry.trimmed();
        if (!name.isEmpty()) {
            names.append(name);
        }
    }
    return names;
}

RepeatRule EditorForm::enteredRule() const {
    RepeatRule rule;
    const QStringList names = seriesNames();
    if (!names.isEmpty()) {
        rule.series = names;
    }
    // The series is set before this return, so a task that does not repeat still keeps its names.
    if (!repeats) {
        return rule;
    }
    rule.days = wholeNumberOr(days, 1, 1, 3650);
    rule.after = after;
    if (specific) {
        rule.months = listOf(months);
        rule.monthDays = listOf(monthdays);
        rule.weekdays = listOf(weekdays);
    }
    return rule;
}

// The snapshots go through the same conversion as the live form, so an untouched form compares
// equal to them. `opened` has been moved from, hence `_opened` here.
EditorEdits::EditorEdits(Task opened, bool isNew) : _opened(std::move(opened)), _isNew(isNew) {
    const EditorForm form = EditorForm::of(_opened);
    _openedRepeat = form.repeatForm();
    _openedSeries = form.seriesNames().join('\n');
}

Task EditorEdits::apply(const EditorForm& form, const Task& task) const {
    Task result = task;
    const QString name = form.name.trimmed();
    if (_isNew || name != _opened.name().trimmed()) {
        result = std::move(result).withName(name);
    }
    if (form.notes != _opened.notes().value_or(QString())) {
        result = std::move(result).withNotes(form.notes);
    }
    result = _applyDue(form, std::move(result));
    // The entered rule already carries the series names, so a changed repeat needs no separate
    // look at the series.
    if (form.repeatForm() != _openedRepeat) {
        return std::move(result).withRepeat(form.enteredRule());
    }
    const QStringList names = form.seriesNames();
    if (names.join('\n') != _openedSeries) {
        return std::move(result).withSeries(names);
    }
    return result;
}

Task EditorEdits::_applyDue(const EditorForm& form, Task task) const {
    const std::optional<qint64> openedDue = _opened.due();
    // Days are compared, not times: a task due at 18:00 whose same day is picked again, now as
    // noon, counts as unchanged and keeps 18:00.
    const bool dueChanged = form.due
                                ? !openedDue || daysAway(*form.due, fromMillis(*openedDue)) != 0
                                : openedDue.has_value();
    if (dueChanged) {
        task = std::move(task).withDue(form.due);
    }
    if (!form.due) {
        // Without a due date the windows before it mean nothing.
        return dueChanged ? std::move(task).withNowDays(Json()).withAvailableDays(Json()) : task;
    }
    const int nowDays = wholeNumberOr(form.nowDays, 1, 1, 1000);
    // A new due date writes both windows even if their numbers are the same, so the given copy
    // gets the date together with the windows shown beside it.
    if (dueChanged || nowDays != _opened.nowDays()) {
        task = std::move(task).withNowDays(nowDays);
    }
    std::optional<int> available;
    if (form.hide) {
        // Zero is allowed here, unlike in the "now" window, whose lowest value is 1. With the
        // switch off, `available` stays empty and clears the field if it was set.
        available = wholeNumberOr(form.availableDays, 30, 0, 1000);
    }
    if (dueChanged || available != _opened.availableDays()) {
        task = std::move(task).withAvailableDays(available ? Json(*available) : Json());
    }
    return task;
}

}  // namespace velmora
