// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QLocale>
#include <QString>

namespace velmora {

/// Units of the counted phrases ("in 3 days", "every 2 weeks", "after a month").
enum class QuickAddUnit { day, week, month, year };

/// The words of one language that the quick-add parser recognises. The grammar is the same for
/// every language; a new language is a new table. Phrases of several words are written with
/// single spaces and matched word by word, ignoring case.
struct QuickAddPhrases {
    struct Offset {
        QString phrase;
        int days;
    };
    struct Weekday {
        QString name;
        /// 0 = Sunday … 6 = Saturday.
        int weekday;
        /// An ordinary word too ("sat", "sun"): only a date after a cue such as "on" or "next".
        bool needsCue = false;
        /// A plural ("mondays"): means every such day after "on" or "every".
        bool plural = false;
    };
    struct Named {
        QString name;
        int value;
    };
    struct Unit {
        QString name;
        QuickAddUnit unit;
    };
    struct Adverb {
        QString name;
        QuickAddUnit unit;
        int count;
    };

    QString language;
    /// "today", "tomorrow", "yesterday" and the like, with their distance from today.
    QList<Offset> relativeDays;
    QList<Weekday> weekdays;
    /// Full and short month names; a month is only a date with a day number beside it.
    QList<Named> months;
    QList<Unit> units;
    /// Counts written as words ("a", "two"); digits are always understood.
    QList<Named> numbers;
    /// Day numbers written as words ("first", "third").
    QList<Named> ordinals;
    /// Endings that make a number an ordinal ("st" in "1st").
    QList<QString> ordinalSuffixes;
    /// Whether a dot after a number makes it an ordinal ("1." in German).
    bool ordinalDot = false;
    /// Whether day and month may be joined by dots ("27.1.").
    bool dotDates = false;
    /// Whether a plural weekday means every such day without a cue ("montags").
    bool pluralWeekdaysAlone = false;

    /// Words before a date that go with it: "on friday", "by jan 27".
    QList<QString> dateCues;
    QList<QString> inWords;
    QList<QString> thisWords;
    QList<QString> nextWords;
    /// "next week", "next month", "next year" (as the phrase's unit).
    QList<Unit> nextUnits;
    /// "end of month" and its forms: the last day of the current month.
    QList<QString> endOfMonth;
    /// "this weekend": the coming Saturday.
    QList<QString> weekend;

    /// Repeat counted from the due date ("every") and from completion ("after").
    QList<QString> everyWords;
    QList<QString> afterWords;
    /// "other" in "every other monday".
    QList<QString> otherWords;
    QList<QString> andWords;
    /// "on the" in "every month on the 1st", "on" in "every year on 12 march".
    QList<QString> onWords;
    /// "of" in "27th of january".
    QList<QString> ofWords;
    /// "weekday": Monday to Friday.
    QList<QString> workdays;
    /// "weekend" after "every": Saturday and Sunday.
    QList<QString> weekendDays;
    /// "last day of the month" and its forms.
    QList<QString> lastDay;
    /// "daily", "weekly", "fortnightly" …: a repeat counted from the due date.
    QList<Adverb> adverbs;
};

const QuickAddPhrases& englishPhrases();
const QuickAddPhrases& germanPhrases();

/// The table of the locale's language; English for a language without one.
const QuickAddPhrases& phrasesFor(const QLocale& locale);

}  // namespace velmora
