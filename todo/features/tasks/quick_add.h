// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <optional>

#include "todo/features/tasks/repeat_rule.h"
#include "todo/features/tasks/task.h"

namespace velmora {

// Quick add: dates and repeats written in plain words inside a task's name ("Call the dentist
// tomorrow", "Pay rent every month on the 1st"). The parser is pure: the same line, moment and
// locale always give the same result.

enum class QuickAddKind { due, repeat };

/// A recognised phrase of the line and what it sets.
struct QuickAddSpan {
    /// Position and length in UTF-16 code units of the line.
    qsizetype start = 0;
    qsizetype length = 0;
    QuickAddKind kind = QuickAddKind::due;
    /// A date phrase: local noon of its day.
    std::optional<QDateTime> due;
    /// A repeat phrase: its rule, counted from the due date ("every") or from completion
    /// ("after").
    std::optional<RepeatRule> repeat;

    qsizetype end() const { return start + length; }
    bool operator==(const QuickAddSpan&) const = default;
};

/// A part of the line the parser leaves alone (a phrase the user chose to keep as words).
struct QuickAddRange {
    qsizetype start = 0;
    qsizetype length = 0;
};

/// What a line sets: at most one date phrase and one repeat phrase are taken (the last of each
/// kind); everything else stays in the name.
struct QuickAdd {
    /// The phrases taken, in the order of the line.
    QList<QuickAddSpan> spans;
    /// Local noon of the due day: the date phrase's, or for a repeat counted from the due date
    /// without one, its first allowed day counting today.
    std::optional<QDateTime> due;
    std::optional<RepeatRule> repeat;
    /// The line without the phrases taken.
    QString name;

    bool isEmpty() const { return spans.isEmpty(); }
    /// `task` with this name, and the due date and repeat rule when set.
    Task applyTo(const Task& task) const;
};

/// Reads the dates and repeats of `line` as written in `locale`'s language (English when there
/// is no table for it), with numeric dates in the locale's day and month order. Text in double
/// quotes, tags (#home) and the `ignored` ranges are never read.
QuickAdd parseQuickAdd(const QString& line, const QDateTime& now, const QLocale& locale,
                       const QList<QuickAddRange>& ignored = {});

/// The line without the given spans; where a span is cut out, the words around it are joined by
/// a single space (none before punctuation), and the ends are trimmed.
QString withoutSpans(const QString& line, const QList<QuickAddSpan>& spans);

}  // namespace velmora
