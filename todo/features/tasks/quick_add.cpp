// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/tasks/quick_add.h"

#include <algorithm>

#include "todo/features/model_base/calendar_days.h"
#include "todo/features/tasks/quick_add_grammar.h"

namespace velmora {

namespace {

// Turns one typed line into a task name with an optional due date and repeat rule. parseQuickAdd
// walks the tokens and keeps the last date and the last repeat that the grammar finds. It maps
// their token ranges to character spans and passes these to withoutSpans, which cuts them from the
// line and closes each gap through joined. Writing the result onto a task is a separate step,
// applyTo, which works on a copy.
QDateTime noonOfDay(QDate day) {
    return fromMillis(noonMillisOfDay(day.toJulianDay()));
}

bool isPunctuation(QChar c) {
    return c == u',' || c == u'.' || c == u';' || c == u':' || c == u'!' || c == u'?' || c == u')';
}

// Marks stripped from an end of the name where a phrase was cut. Full stops, exclamation and
// question marks are not among them, so "Call Ann! tomorrow" keeps "Call Ann!".
bool isDangling(QChar c) {
    return c == u',' || c == u';' || c == u':' || c == u'-' || c == u'\u2013';
}

// Joins two pieces of the line where a phrase was cut out.
QString joined(const QString& left, const QString& right) {
    qsizetype leftEnd = left.size();
    while (leftEnd > 0 && left[leftEnd - 1].isSpace()) {
        --leftEnd;
    }
    qsizetype rightStart = 0;
    while (rightStart < right.size() && right[rightStart].isSpace()) {
        ++rightStart;
    }
    const QStringView l = QStringView(left).left(leftEnd);
    const QStringView r = QStringView(right).mid(rightStart);
    // Each call removes one pair and trims again, so nested empty brackets go too; both pieces
    // shrink, which ends the recursion.
    if (l.endsWith(u'(') && r.startsWith(u')')) {
        // "Lunch (tomorrow) with Ann" leaves no empty brackets.
        return joined(l.chopped(1).toString(), r.mid(1).toString());
    }
    if (l.isEmpty() || r.isEmpty() || isPunctuation(r.front())) {
        return l.toString() + r.toString();
    }
    return l.toString() + u' ' + r.toString();
}

// A half-open range of token indexes: `end` is the token after the phrase.
struct Taken {
    qsizetype first = 0;
    qsizetype end = 0;
};

// Converts tokens to text positions. The range must hold at least one token, because the length
// comes from the token at `end - 1`.
QuickAddSpan spanOf(const QuickAddWords& words, Taken taken, QuickAddKind kind) {
    QuickAddSpan span;
    span.start = words.at(taken.first).start;
    span.length = words.at(taken.end - 1).end - span.start;
    span.kind = kind;
    return span;
}

}  // namespace

QuickAdd parseQuickAdd(const QString& line, const QDateTime& now, const QLocale& locale,
                       const QList<QuickAddRange>& ignored) {
    const QuickAddWords words(line, QuickAddLexicon::of(phrasesFor(locale)), ignored);
    const QDate today = QDate::fromJulianDay(localDayOf(now));
    const QuickAddGrammar grammar(words, today, locale);

    // The last phrase of each kind wins: a date at the end of a line is the one meant.
    std::optional<std::pair<Taken, DateFound>> date;
    std::optional<std::pair<Taken, RepeatFound>> repeat;
    qsizetype i = 0;
    while (i < words.size()) {
        if (!words.at(i).word || words.at(i).blocked) {
            ++i;
            continue;
        }
        // A repeat that cannot become a rule is dropped here, so its words can still be read as a
        // date or stay in the name.
        auto foundRepeat = grammar.repeatAt(i);
        if (foundRepeat && !foundRepeat->plan.ruleFrom(today)) {
            foundRepeat.reset();
        }
        const auto foundDate = grammar.dateAt(i);
        // The phrase reaching further wins, and a tie goes to the repeat. Jumping to its end keeps
        // the two taken phrases from overlapping.
        if (foundRepeat && (!foundDate || foundRepeat->end >= foundDate->end)) {
            repeat.emplace(Taken{i, foundRepeat->end}, *foundRepeat);
            i = foundRepeat->end;
        } else if (foundDate) {
            date.emplace(Taken{i, foundDate->end}, *foundDate);
            i = foundDate->end;
        } else {
            ++i;
        }
    }

    QuickAdd result;
    if (date) {
        QuickAddSpan span = spanOf(words, date->first, QuickAddKind::due);
        span.due = noonOfDay(date->second.date);
        result.due = span.due;
        result.spans.append(span);
    }
    if (repeat) {
        // A repeat that names no day takes it from the written date if there is one, so this must
        // wait until the whole line has been read.
        const QDate anchor = date ? date->second.date : today;
        QuickAddSpan span = spanOf(words, repeat->first, QuickAddKind::repeat);
        span.repeat = repeat->second.plan.ruleFrom(anchor);
        result.repeat = span.repeat;
        if (!date && span.repeat->after == RepeatAfter::due) {
            result.due = noonOfDay(firstAllowedDay(*span.repeat, today));
        }
        result.spans.append(span);
    }
    // The date was appended first wherever it stood, so sorting restores the order of the line.
    std::sort(result.spans.begin(), result.spans.end(),
              [](const QuickAddSpan& a, const QuickAddSpan& b) { return a.start < b.start; });
    result.name = withoutSpans(line, result.spans);
    return result;
}

QString withoutSpans(const QString& line, const QList<QuickAddSpan>& spans) {
    QList<QuickAddSpan> ordered = spans;
    std::sort(ordered.begin(), ordered.end(),
              [](const QuickAddSpan& a, const QuickAddSpan& b) { return a.start < b.start; });
    QString result;
    qsizetype position = 0;
    for (const QuickAddSpan& span : ordered) {
        // Clamping to `position` keeps overlapping or out-of-range spans from copying text twice
        // or reading past the line.
        const qsizetype start = std::clamp(span.start, position, line.size());
        result = joined(result, line.mid(position, start - position));
        position = std::clamp(span.end(), start, line.size());
    }
    result = joined(result, line.mid(position)).trimmed();
    // Without spans the name is only trimmed; the code below needs a first and a last span.
    if (ordered.isEmpty()) {
        return result;
    }
    // "Buy milk, tomorrow" leaves no comma behind where a phrase was cut from either end.
    if (line.mid(ordered.last().end()).trimmed().isEmpty()) {
        while (!result.isEmpty() && isDangling(result.back())) {
            result = result.chopped(1).trimmed();
        }
    }
    if (line.left(ordered.first().start).trimmed().isEmpty()) {
        while (!result.isEmpty() && isDangling(result.front())) {
            result = result.mid(1).trimmed();
        }
    }
    return result;
}

// A due date or repeat the line did not set leaves the task's own value in place.
Task QuickAdd::applyTo(const Task& task) const {
    Task result = task.withName(name);
    if (due) {
        result = std::move(result).withDue(due);
    }
    if (repeat) {
        RepeatRule rule = *repeat;
        // The series written in the editor stays; quick add only sets the interval and days.
        rule.series = task.repeat().series;
        result = std::move(result).withRepeat(rule);
    }
    return result;
}

}  // namespace velmora
