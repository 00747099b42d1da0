// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <set>

#include "todo/features/tasks/repeat_rule.h"
#include "todo/features/tasks/task.h"

namespace velmora {

/// The whole number in a number field, or `fallback` when the text is not one, clamped to
/// `lowest`..`highest`. Blanks around the number are allowed; a number too large for any type
/// is clamped like any other.
int wholeNumberOr(const QString& text, int fallback, int lowest, int highest);

/// The seven parts of the repeat section that tell whether the user touched it at all.
struct RepeatForm {
    RepeatAfter after = RepeatAfter::completed;
    QString days;
    QString monthdays;
    QString months;
    bool repeats = false;
    bool specific = false;
    QString weekdays;

    bool operator==(const RepeatForm&) const = default;
};

/// The editor's working values: what the fields hold.
struct EditorForm {
    QString name;
    QString notes;
    std::optional<QDateTime> due;
    QString nowDays;
    bool hide = false;
    QString availableDays;
    bool repeats = false;
    QString days;
    RepeatAfter after = RepeatAfter::completed;
    bool specific = false;
    std::set<int> months;
    /// 1 to 31, and 32 for the last day of the month.
    std::set<int> monthdays;
    /// 0 to 6, 0 being Sunday.
    std::set<int> weekdays;
    /// One entry per series field, in order.
    QStringList series;

    /// The values a task opens with; the series gets one empty field after its names.
    static EditorForm of(const Task& task);

    bool hasName() const { return !name.trimmed().isEmpty(); }
    RepeatForm repeatForm() const;
    /// The trimmed texts of the series fields, empty ones left out.
    QStringList seriesNames() const;
    /// The rule the repeat section describes, carrying the series names.
    RepeatRule enteredRule() const;

    bool operator==(const EditorForm&) const = default;
};

/// The edits of one editor session, applied to any copy of its task. Every comparison is made
/// against the task the editor was opened with, so fields the user left alone keep whatever the
/// given copy holds.
class EditorEdits {
public:
    EditorEdits(Task opened, bool isNew);

    /// The task `task` with the fields changed in `form` replaced.
    Task apply(const EditorForm& form, const Task& task) const;

    const Task& opened() const { return _opened; }

private:
    Task _applyDue(const EditorForm& form, Task task) const;

    Task _opened;
    bool _isNew;
    RepeatForm _openedRepeat;
    QString _openedSeries;
};

}  // namespace velmora
