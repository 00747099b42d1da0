// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QList>
#include <QLocale>
#include <optional>

#include "todo/features/tasks/quick_add_words.h"
#include "todo/features/tasks/repeat_rule.h"

namespace velmora {

/// A repeat as written, before it becomes a rule: "every 3 months" is month × 3 with its day
/// taken from the due date.
struct RepeatPlan {
    QuickAddUnit unit = QuickAddUnit::day;
    int count = 1;
    RepeatAfter after = RepeatAfter::due;
    /// 0 = Sunday … 6 = Saturday.
    QList<qint64> weekdays;
    /// 1 to 31, 32 for the last day of the month.
    QList<qint64> monthDays;
    /// The month of a yearly date ("every year on 12 march").
    std::optional<int> month;

    /// The rule, with the day of the month (and the month) of `anchor` where the phrase named
    /// none; none when the model cannot hold it.
    std::optional<RepeatRule> ruleFrom(QDate anchor) const;
};

struct DateFound {
    qsizetype end = 0;
    QDate date;
};

struct RepeatFound {
    qsizetype end = 0;
    RepeatPlan plan;
};

/// The phrases of the quick-add parser over the words of one line. Every match starts at a
/// token and returns the token after it.
class QuickAddGrammar {
public:
    QuickAddGrammar(const QuickAddWords& words, QDate today, const QLocale& locale);

    std::optional<DateFound> dateAt(qsizetype i) const;
    std::optional<RepeatFound> repeatAt(qsizetype i) const;

private:
    struct DayNumber {
        int day = 0;
        qsizetype end = 0;
        bool ordinal = false;
        /// Written as a word ("third").
        bool word = false;
    };
    struct MonthDay {
        int month = 0;
        int day = 0;
        std::optional<int> year;
        qsizetype end = 0;
    };
    struct Counted {
        int count = 1;
        QuickAddUnit unit = QuickAddUnit::day;
        qsizetype end = 0;
    };

    // Dates (quick_add_dates.cpp).
    std::optional<DateFound> _dateBody(qsizetype i, bool cued) const;
    std::optional<DateFound> _relativeDay(qsizetype i) const;
    std::optional<DateFound> _weekdayDate(qsizetype i, bool cued) const;
    std::optional<DateFound> _inCount(qsizetype i) const;
    std::optional<DateFound> _nextUnit(qsizetype i) const;
    std::optional<DateFound> _fixedDay(qsizetype i) const;
    std::optional<DateFound> _namedDate(qsizetype i) const;
    std::optional<DateFound> _dayOfMonth(qsizetype i, bool cued) const;
    std::optional<DateFound> _numericDate(qsizetype i) const;
    std::optional<DateFound> _isoDate(qsizetype i) const;
    std::optional<int> _count(qsizetype i, qsizetype* end) const;
    std::optional<Counted> _counted(qsizetype i) const;
    std::optional<DayNumber> _dayNumber(qsizetype i) const;
    std::optional<MonthDay> _monthDay(qsizetype i) const;
    std::optional<int> _yearAfter(qsizetype i, qsizetype* end) const;
    QDate _upcoming(int month, int day) const;

    // Repeats (quick_add_repeats.cpp).
    std::optional<RepeatFound> _repeatBody(qsizetype i) const;
    std::optional<RepeatFound> _countedRepeat(qsizetype i) const;
    std::optional<RepeatFound> _weekdayRepeat(qsizetype i) const;
    std::optional<RepeatFound> _namedDaysRepeat(qsizetype i) const;
    std::optional<RepeatFound> _afterRepeat(qsizetype i) const;
    std::optional<RepeatFound> _pluralWeekdays(qsizetype i) const;
    qsizetype _ofTheMonth(qsizetype i) const;
    RepeatFound _withTail(RepeatFound found) const;
    std::optional<QList<qint64>> _weekdayList(qsizetype i, qsizetype* end, bool pluralOnly) const;
    /// Days of the month joined by "and"; `strict` takes only ordinals in digits ("1st", "1.").
    std::optional<QList<qint64>> _monthDayList(qsizetype i, qsizetype* end, bool strict) const;

    const QuickAddWords& _words;
    QDate _today;
    bool _dayFirst;
};

/// The first day from `from` on that `rule`'s months, days of the month and weekdays allow.
QDate firstAllowedDay(const RepeatRule& rule, QDate from);

}  // namespace velmora
