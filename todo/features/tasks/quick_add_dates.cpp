// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include "todo/features/tasks/quick_add_grammar.h"

namespace velmora {

namespace {

// Counts beyond these are not dates anyone means ("in 90000 days").
constexpr int kMostCount = 3650;

// Reads date phrases at a given token and returns the day with the token after the phrase. dateAt
// first skips a cue word such as "on", then _dateBody runs every date reader on the same token and
// keeps the valid result that reaches furthest. Readers return nothing when their pattern does not
// fit, and some hand on impossible dates that _dateBody filters out. Relative phrases count from
// the fixed `_today`, while dates without a year go through _upcoming to their next occurrence.
// The locale decides only the order of day and month in numeric dates.
bool dayFirstIn(const QLocale& locale) {
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    const qsizetype day = format.indexOf(u'd');
    const qsizetype month = format.indexOf(u'M');
    return day >= 0 && month >= 0 && day < month;
}

// Months and years use Qt's calendar steps, which fall back to the last day of a shorter month: 31
// January plus one month is 28 or 29 February.
QDate added(QDate day, QuickAddUnit unit, int count) {
    switch (unit) {
        case QuickAddUnit::day:
            return day.addDays(count);
        case QuickAddUnit::week:
            return day.addDays(qint64(count) * 7);
        case QuickAddUnit::month:
            return day.addMonths(count);
        case QuickAddUnit::year:
            return day.addYears(count);
    }
    return day;
}

// Monday of the week after `day`'s week.
QDate nextMonday(QDate day) {
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Monday gives 7 days ahead and a
    // Sunday gives 1, never today.
    return day.addDays(8 - day.dayOfWeek());
}

// The weekday number of the table (0 = Sunday) as days after Monday.
int daysAfterMonday(int weekday) {
    // Sunday, 0, becomes 6 and Monday, 1, becomes 0, which puts Sunday at the end of the week.
    return (weekday + 6) % 7;
}

}  // namespace

// Keeps a reference to `words`, so the word list must outlive the grammar.
QuickAddGrammar::QuickAddGrammar(const QuickAddWords& words, QDate today, const QLocale& locale)
    : _words(words), _today(today), _dayFirst(dayFirstIn(locale)) {}

// When nothing follows the cue, the same token is read again without one. That is how "on the
// weekend" is found: it is a phrase of its own, and "the weekend" after the cue "on" is not.
std::optional<DateFound> QuickAddGrammar::dateAt(qsizetype i) const {
    if (const auto cue = _words.match(i, Lex::cue)) {
        if (auto found = _dateBody(cue->end, true)) {
            return found;
        }
    }
    return _dateBody(i, false);
}

// `cued` tells the readers that a cue word came before, which lets them accept forms too ambiguous
// on their own.
std::optional<DateFound> QuickAddGrammar::_dateBody(qsizetype i, bool cued) const {
    if (!_words.usable(i)) {
        return std::nullopt;
    }
    const std::optional<DateFound> found[] = {
        _relativeDay(i), _weekdayDate(i, cued), _inCount(i),     _nextUnit(i), _fixedDay(i),
        _namedDate(i),   _dayOfMonth(i, cued),  _numericDate(i), _isoDate(i),
    };
    // In "on 3rd march", _dayOfMonth ends after "3rd" and _namedDate after "march", so the longer
    // one is taken. On equal length the earlier reader in the list stays. The validity test drops
    // dates such as 2026-02-30.
    std::optional<DateFound> best;
    for (const auto& candidate : found) {
        if (candidate && candidate->date.isValid() && (!best || candidate->end > best->end)) {
            best = candidate;
        }
    }
    return best;
}

std::optional<DateFound> QuickAddGrammar::_relativeDay(qsizetype i) const {
    const auto match = _words.match(i, Lex::relativeDay);
    if (!match) {
        return std::nullopt;
    }
    return DateFound{match->end, _today.addDays(match->entry->value)};
}

// Reads "friday", "this friday" and "next friday". The first two mean the same day, the nearest
// Friday counting today; "next" means the Friday of the following calendar week.
std::optional<DateFound> QuickAddGrammar::_weekdayDate(qsizetype i, bool cued) const {
    qsizetype at = i;
    const auto thisWord = _words.match(i, Lex::thisWord);
    const auto next = thisWord ? std::nullopt : _words.match(i, Lex::next);
    if (thisWord || next) {
        at = (thisWord ? thisWord : next)->end;
    }
    const auto day = _words.match(at, Lex::weekday);
    // Plural names such as "mondays" do not name a single day, so they are never a date.
    if (!day || day->entry->plural) {
        return std::nullopt;
    }
    // "sat" and "sun" are ordinary words too: a date only after "on", "this" or "next".
    if (day->entry->needsCue && !cued && at == i) {
        return std::nullopt;
    }
    const int weekday = day->entry->value;
    if (next) {
        // On Wednesday 25 March 2026, "next friday" starts from Monday 30 March and adds 4 days,
        // giving 3 April.
        return DateFound{day->end, nextMonday(_today).addDays(daysAfterMonday(weekday))};
    }
    // The inner `% 7` turns Qt's Sunday, 7, into the table's 0. On a Wednesday, 3, Friday gives 2
    // days ahead and Monday gives (1 - 3 + 7) % 7 = 5; the same weekday gives 0, today.
    const int ahead = (weekday - _today.dayOfWeek() % 7 + 7) % 7;
    return DateFound{day->end, _today.addDays(ahead)};
}

// Reads a count in digits or as a number word. `*end` is written only on success, and the range
// check applies to digits alone.
std::optional<int> QuickAddGrammar::_count(qsizetype i, qsizetype* end) const {
    if (const auto digits = _words.digitsAt(i)) {
        if (*digits < 1 || *digits > kMostCount) {
            return std::nullopt;
        }
        *end = i + 1;
        return digits;
    }
    if (const auto word = _words.match(i, Lex::number)) {
        *end = word->end;
        return word->entry->value;
    }
    return std::nullopt;
}

// A count needs a unit right after it: "3 weeks" matches, a bare "3" does not.
std::optional<QuickAddGrammar::Counted> QuickAddGrammar::_counted(qsizetype i) const {
    qsizetype at = i;
    const std::optional<int> count = _count(i, &at);
    if (!count) {
        return std::nullopt;
    }
    const auto unit = _words.match(at, Lex::unit);
    if (!unit) {
        return std::nullopt;
    }
    return Counted{*count, QuickAddUnit(unit->entry->value), unit->end};
}

// "in 2 weeks" on 28 March 2026 gives 11 April.
std::optional<DateFound> QuickAddGrammar::_inCount(qsizetype i) const {
    const auto in = _words.match(i, Lex::in);
    if (!in) {
        return std::nullopt;
    }
    const auto counted = _counted(in->end);
    if (!counted) {
        return std::nullopt;
    }
    return DateFound{counted->end, added(_today, counted->unit, counted->count)};
}

// Gives the first day of the coming unit, not today plus one unit: next week is its Monday, next
// month its 1st and next year 1 January.
std::optional<DateFound> QuickAddGrammar::_nextUnit(qsizetype i) const {
    const auto next = _words.match(i, Lex::next);
    const auto unit = next ? _words.match(next->end, Lex::nextUnit) : std::nullopt;
    if (!unit) {
        return std::nullopt;
    }
    switch (QuickAddUnit(unit->entry->value)) {
        case QuickAddUnit::week:
            return DateFound{unit->end, nextMonday(_today)};
        case QuickAddUnit::month:
            return DateFound{unit->end, QDate(_today.year(), _today.month(), 1).addMonths(1)};
        case QuickAddUnit::year:
            return DateFound{unit->end, QDate(_today.year() + 1, 1, 1)};
        case QuickAddUnit::day:
            break;
    }
    return std::nullopt;
}

std::optional<DateFound> QuickAddGrammar::_fixedDay(qsizetype i) const {
    if (const auto end = _words.match(i, Lex::endOfMonth)) {
        // On the last day of the month this is today.
        return DateFound{end->end, QDate(_today.year(), _today.month(), _today.daysInMonth())};
    }
    if (const auto weekend = _words.match(i, Lex::weekend)) {
        // Saturday, or today when the weekend has begun.
        const int ahead = _today.dayOfWeek() == 7 ? 0 : 6 - _today.dayOfWeek();
        return DateFound{weekend->end, _today.addDays(ahead)};
    }
    return std::nullopt;
}

// Reads "27", "27th", "27." or "third". The value is not range-checked here, so callers must test
// for 1 to 31. `ordinal` tells them whether the number was marked as a day or is just digits.
std::optional<QuickAddGrammar::DayNumber> QuickAddGrammar::_dayNumber(qsizetype i) const {
    if (!_words.usable(i)) {
        return std::nullopt;
    }
    const QuickAddPhrases& phrases = _words.phrases();
    const QString& text = _words.at(i).text;
    if (_words.at(i).digits) {
        if (text.size() > 2) {
            return std::nullopt;
        }
        // Where the language writes ordinals with a dot, the dot is a token of its own and belongs
        // to the number, so the end moves by two.
        const bool dot = phrases.ordinalDot && _words.markAt(i + 1, u'.');
        return DayNumber{text.toInt(), dot ? i + 2 : i + 1, dot, false};
    }
    if (const auto word = _words.match(i, Lex::ordinal)) {
        return DayNumber{word->entry->value, word->end, true, true};
    }
    for (const QString& suffix : phrases.ordinalSuffixes) {
        const qsizetype digits = text.size() - suffix.size();
        if (text.endsWith(suffix) && digits >= 1 && digits <= 2) {
            bool number = false;
            const int day = text.left(digits).toInt(&number);
            // Ordinary words can end in a suffix too: "best" leaves "be", which is not a number.
            if (number) {
                return DayNumber{day, i + 1, true, false};
            }
        }
    }
    return std::nullopt;
}

// Takes a four-digit year from 1970 to 2200 with an optional comma before it, as in "march 12,
// 2027". On failure `*end` is untouched, so the caller's phrase still ends after the day.
std::optional<int> QuickAddGrammar::_yearAfter(qsizetype i, qsizetype* end) const {
    const qsizetype at = _words.markAt(i, u',') ? i + 1 : i;
    const auto year = _words.digitsAt(at);
    if (!year || _words.at(at).text.size() != 4 || *year < 1970 || *year > 2200) {
        return std::nullopt;
    }
    *end = at + 1;
    return year;
}

// Tries the month first and then the day first. An `end` of 0 means nothing was found yet. Whether
// the month has that day is left to the callers.
std::optional<QuickAddGrammar::MonthDay> QuickAddGrammar::_monthDay(qsizetype i) const {
    MonthDay found;
    // "jan 27" and "january 27th".
    if (const auto month = _words.match(i, Lex::month)) {
        if (const auto day = _dayNumber(month->end)) {
            found = {month->entry->value, day->day, std::nullopt, day->end};
        }
    }
    // "27 jan", "27th of january", "27. März".
    if (const auto day = _dayNumber(i)) {
        const auto of = _words.match(day->end, Lex::of);
        const auto month = _words.match(of ? of->end : day->end, Lex::month);
        if (month && month->end > found.end) {
            found = {month->entry->value, day->day, std::nullopt, month->end};
        }
    }
    if (found.end == 0 || found.day < 1 || found.day > 31) {
        return std::nullopt;
    }
    return found;
}

std::optional<DateFound> QuickAddGrammar::_namedDate(qsizetype i) const {
    // A written year is used as it stands, even when the date is past; without one the next
    // occurrence is taken.
    auto found = _monthDay(i);
    if (!found) {
        return std::nullopt;
    }
    qsizetype end = found->end;
    if (const auto year = _yearAfter(found->end, &end)) {
        return DateFound{end, QDate(*year, found->month, found->day)};
    }
    return DateFound{end, _upcoming(found->month, found->day)};
}

// Needs a cue and an ordinal, so neither "3rd" alone nor "on 3" becomes a date.
std::optional<DateFound> QuickAddGrammar::_dayOfMonth(qsizetype i, bool cued) const {
    // "on the 27th": the next 27th, counting today.
    if (!cued) {
        return std::nullopt;
    }
    const auto the = _words.match(i, Lex::on);
    const qsizetype at = the ? the->end : i;
    // _namedDate does not skip an article itself, so "on the 27th of march" is read here, after
    // "the".
    if (auto named = _namedDate(at); named && the) {
        return named;
    }
    const auto day = _dayNumber(at);
    if (!day || !day->ordinal || day->day < 1 || day->day > 31) {
        return std::nullopt;
    }
    // Months without that day are skipped: on 5 April, "on the 31st" finds no 31 April and gives
    // 31 May. Counting from the 1st keeps addMonths from shortening the day.
    for (int months = 0; months < 12; ++months) {
        const QDate month = QDate(_today.year(), _today.month(), 1).addMonths(months);
        const QDate date(month.year(), month.month(), day->day);
        if (date.isValid() && date >= _today) {
            return DateFound{day->end, date};
        }
    }
    return std::nullopt;
}

// Expects number, separator, number as three tokens, then optionally the same separator and a
// year. The dot form is open only to languages that write dates so.
std::optional<DateFound> QuickAddGrammar::_numericDate(qsizetype i) const {
    const auto first = _words.digitsAt(i);
    if (!first || _words.at(i).text.size() > 2) {
        return std::nullopt;
    }
    const bool slash = _words.markAt(i + 1, u'/');
    const bool dot = !slash && _words.phrases().dotDates && _words.markAt(i + 1, u'.');
    const auto second = _words.digitsAt(i + 2);
    if ((!slash && !dot) || !second || _words.at(i + 2).spaced ||
        _words.at(i + 2).text.size() > 2) {
        return std::nullopt;
    }
    // "3/4" is 3 April where the day comes first and 4 March elsewhere.
    const int day = _dayFirst ? *first : *second;
    const int month = _dayFirst ? *second : *first;
    const QChar separator = slash ? u'/' : u'.';
    qsizetype end = i + 3;
    if (_words.markAt(end, separator)) {
        const auto year = _words.digitsAt(end + 1);
        const qsizetype digits = year ? _words.at(end + 1).text.size() : 0;
        // Two digits mean this century, so 27 is 2027. Any other length is not taken as a year,
        // and the date is read without one.
        if (year && !_words.at(end + 1).spaced && (digits == 2 || digits == 4)) {
            return DateFound{end + 2, QDate(digits == 2 ? 2000 + *year : *year, month, day)};
        }
        // "27.1." ends with a dot of its own.
        if (dot) {
            ++end;
        }
    }
    if (month < 1 || month > 12 || day < 1 || day > 31) {
        return std::nullopt;
    }
    return DateFound{end, _upcoming(month, day)};
}

// Year, month and day sit at tokens i, i + 2 and i + 4 with hyphens between. The order is fixed,
// whatever the locale.
std::optional<DateFound> QuickAddGrammar::_isoDate(qsizetype i) const {
    const auto year = _words.digitsAt(i);
    if (!year || _words.at(i).text.size() != 4 || !_words.markAt(i + 1, u'-') ||
        !_words.markAt(i + 3, u'-')) {
        return std::nullopt;
    }
    const auto month = _words.digitsAt(i + 2);
    const auto day = _words.digitsAt(i + 4);
    if (!month || !day || _words.at(i + 2).spaced || _words.at(i + 4).spaced) {
        return std::nullopt;
    }
    return DateFound{i + 5, QDate(*year, *month, *day)};
}

// Eight years cover the longest gap between leap days: from 1 March 2096 the next is 29 February
// 2104, as 2100 is no leap year. A day that never exists, such as 30 February, gives a null date,
// which _dateBody drops.
QDate QuickAddGrammar::_upcoming(int month, int day) const {
    // A date without a year is its next occurrence, counting today; 29 February may be years off.
    for (int year = _today.year(); year <= _today.year() + 8; ++year) {
        const QDate date(year, month, day);
        if (date.isValid() && date >= _today) {
            return date;
        }
    }
    return {};
}

}  // namespace velmora
