// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include "todo/features/tasks/quick_add_grammar.h"

namespace velmora {

namespace {

// The model counts repeats in days: a month interval steps at least over the month before and
// lands inside the wanted month, where the day of the month picks the day. 31 × (n − 1) + 1 days
// does so for every start day up to 36 months; a year steps 366 × (n − 1) + 1.
constexpr int kMostMonths = 36;
// With 9 years the step is 366 × 8 + 1 = 2929 days, within `kMostDays`.
constexpr int kMostYears = 9;
// The same upper limit as `RepeatRule::days`, which holds 1 to 3650.
constexpr int kMostDays = 3650;

// Indexed by the integer value of `QuickAddUnit`, so the order must stay day, week, month, year.
constexpr int kDaysPerUnitAfterCompletion[] = {1, 7, 30, 365};

// Sorting comes first because `std::unique` only drops equal neighbours: 15, 1, 15 becomes 1, 15.
QList<qint64> sortedUnique(QList<qint64> values) {
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

bool isLastDayOfMonth(QDate day) {
    return day.day() == day.daysInMonth();
}

// As the model reads days of the month: on a month's last day every larger number is met too.
bool allowsMonthDay(const QList<qint64>& monthDays, QDate day) {
    // On 30 April a wanted 31 matches, and so does 32, the value that stands for the last day of
    // any month.
    for (qint64 wanted : monthDays) {
        if (wanted == day.day() || (isLastDayOfMonth(day) && wanted > day.day())) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Turns the parsed plan into the rule the model stores. The anchor supplies the day and month that
// the phrase left out, so "every month" anchored on the 27th repeats on the 27th. An interval past
// the limits gives no rule at all.
std::optional<RepeatRule> RepeatPlan::ruleFrom(QDate anchor) const {
    RepeatRule rule;
    rule.after = after;
    if (after == RepeatAfter::completed) {
        // Widened before multiplying so that the product is computed in 64 bits. "After 2 weeks"
        // gives 14 days; 10 years give exactly 3650 and pass, 11 years give 4015 and are refused.
        rule.days = qint64(count) * kDaysPerUnitAfterCompletion[int(unit)];
        return rule.days <= kMostDays ? std::optional(rule) : std::nullopt;
    }
    if (!weekdays.isEmpty()) {
        rule.weekdays = sortedUnique(weekdays);
    }
    switch (unit) {
        case QuickAddUnit::day:
            rule.days = count;
            break;
        // "Every other friday" has a count of 2 and steps 14 days, which lands on a Friday again
        // when counted from one. With a count of 1 a step of 7 would jump over the other chosen
        // weekdays.
        case QuickAddUnit::week:
            // Weekly on chosen days steps one day and lets the weekdays pick the next one.
            rule.days = weekdays.isEmpty() || count > 1 ? 7 * count : 1;
            break;
        case QuickAddUnit::month:
            if (count > kMostMonths) {
                return std::nullopt;
            }
            // Two months give 32 days: 15 January leads to 16 February, and the next 15th after
            // that is in March. A step of 62 days could already pass the wanted day.
            rule.days = 31 * (count - 1) + 1;
            rule.monthDays =
                monthDays.isEmpty() ? QList<qint64>{anchor.day()} : sortedUnique(monthDays);
            break;
        case QuickAddUnit::year:
            if (count > kMostYears) {
                return std::nullopt;
            }
            // Two years give 367 days: from 12 March 2024 that is 14 March 2025, so the next 12
            // March is in 2026.
            rule.days = 366 * (count - 1) + 1;
            rule.months = QList<qint64>{month.value_or(anchor.month())};
            rule.monthDays = monthDays.isEmpty() ? QList<qint64>{anchor.day()} : monthDays;
            break;
    }
    // Catches the day and week counts, which have no cap of their own above: 521 weeks are 3647
    // days and pass, 522 are 3654 and do not.
    if (!rule.days || *rule.days < 1 || *rule.days > kMostDays) {
        return std::nullopt;
    }
    return rule;
}

// Tests `from` itself first, then one day after another; month, day of the month and weekday must
// hold on the same day. If 800 days bring no match, `from` comes back unchanged, so the result
// alone does not prove that the rule allows it.
QDate firstAllowedDay(const RepeatRule& rule, QDate from) {
    QDate day = from;
    for (int step = 0; step < 800; ++step, day = day.addDays(1)) {
        const bool month = !rule.months || rule.months->contains(day.month());
        const bool monthDay = !rule.monthDays || allowsMonthDay(*rule.monthDays, day);
        // Qt numbers Monday 1 to Sunday 7; the remainder turns Sunday into the 0 used by the rule.
        const bool weekday = !rule.weekdays || rule.weekdays->contains(day.dayOfWeek() % 7);
        if (month && monthDay && weekday) {
            return day;
        }
    }
    return from;
}

// The readings are tried in a fixed order and the first that succeeds wins. An "every" whose body
// cannot be read does not end the search; the later readings still get their turn at the same
// token.
std::optional<RepeatFound> QuickAddGrammar::repeatAt(qsizetype i) const {
    if (const auto every = _words.match(i, Lex::every)) {
        if (auto found = _repeatBody(every->end)) {
            return found;
        }
    }
    if (const auto adverb = _words.match(i, Lex::adverb)) {
        RepeatPlan plan;
        plan.unit = QuickAddUnit(adverb->entry->value);
        plan.count = adverb->entry->count;
        return _withTail({adverb->end, plan});
    }
    if (auto after = _afterRepeat(i)) {
        return after;
    }
    return _pluralWeekdays(i);
}

// The three readings overlap, so each is tried and the one reaching furthest wins. In "every 3rd
// friday" the day-of-month reading would stop after "3rd", while the weekday reading also takes
// "friday". On a tie the earlier one in the array stays.
std::optional<RepeatFound> QuickAddGrammar::_repeatBody(qsizetype i) const {
    const std::optional<RepeatFound> found[] = {
        _countedRepeat(i),
        _weekdayRepeat(i),
        _namedDaysRepeat(i),
    };
    std::optional<RepeatFound> best;
    for (const auto& candidate : found) {
        if (candidate && (!best || candidate->end > best->end)) {
            best = candidate;
        }
    }
    return best;
}

std::optional<RepeatFound> QuickAddGrammar::_countedRepeat(qsizetype i) const {
    RepeatPlan plan;
    // Moves past the count if there is one; without one the unit is looked for right at `i`, as in
    // "every week".
    qsizetype at = i;
    if (const auto other = _words.match(i, Lex::other)) {
        plan.count = 2;
        at = other->end;
    } else if (const auto nth = _dayNumber(i); nth && nth->ordinal && nth->day >= 1) {
        // "every 3rd week": an ordinal before a unit counts the interval.
        plan.count = nth->day;
        at = nth->end;
    } else if (const auto count = _count(i, &at)) {
        plan.count = *count;
    }
    const auto unit = _words.match(at, Lex::unit);
    if (!unit) {
        return std::nullopt;
    }
    plan.unit = QuickAddUnit(unit->entry->value);
    return _withTail({unit->end, plan});
}

// Adds an optional closing part such as "on monday" to a repeat already found. `found.end` moves
// only when that part is accepted, so an "on" followed by something else stays outside the phrase
// and the plain repeat still stands.
RepeatFound QuickAddGrammar::_withTail(RepeatFound found) const {
    const auto on = _words.match(found.end, Lex::on);
    const qsizetype at = on ? on->end : found.end;
    RepeatPlan& plan = found.plan;
    qsizetype end = at;
    switch (plan.unit) {
        case QuickAddUnit::week:
            // Several weekdays every other week is more than the model can hold.
            if (auto days = _weekdayList(at, &end, false);
                days && (plan.count == 1 || days->size() == 1)) {
                plan.weekdays = *days;
                found.end = end;
            }
            break;
        case QuickAddUnit::month:
            // Without an "on" word the list is strict: "every month 5th" takes the day, but a bare
            // "5" stays in the task's text. After "on the" the bare number counts too.
            if (auto days = _monthDayList(at, &end, !on.has_value());
                days && (plan.count == 1 || days->size() == 1)) {
                plan.monthDays = *days;
                found.end = end;
            }
            break;
        case QuickAddUnit::year:
            if (const auto date = _monthDay(at)) {
                plan.month = date->month;
                plan.monthDays = {date->day};
                found.end = date->end;
            }
            break;
        case QuickAddUnit::day:
            break;
    }
    return found;
}

std::optional<RepeatFound> QuickAddGrammar::_weekdayRepeat(qsizetype i) const {
    RepeatPlan plan;
    plan.unit = QuickAddUnit::week;
    qsizetype at = i;
    if (const auto other = _words.match(i, Lex::other)) {
        plan.count = 2;
        at = other->end;
    } else if (const auto nth = _dayNumber(i); nth && nth->ordinal && nth->day >= 1) {
        // "every 3rd friday" as "every other friday": the model has no nth weekday of a month.
        plan.count = nth->day;
        at = nth->end;
    }
    qsizetype end = at;
    const auto days = _weekdayList(at, &end, false);
    // Here the whole reading fails for "every other monday and friday", because without its
    // weekdays nothing is left to repeat; `_withTail` can merely drop the list.
    if (!days || (plan.count > 1 && days->size() > 1)) {
        return std::nullopt;
    }
    plan.weekdays = *days;
    return RepeatFound{end, plan};
}

std::optional<RepeatFound> QuickAddGrammar::_namedDaysRepeat(qsizetype i) const {
    RepeatPlan plan;
    if (const auto workday = _words.match(i, Lex::workday)) {
        plan.weekdays = {1, 2, 3, 4, 5};
        return RepeatFound{workday->end, plan};
    }
    if (const auto weekend = _words.match(i, Lex::weekendDays)) {
        plan.weekdays = {0, 6};
        return RepeatFound{weekend->end, plan};
    }
    // "every 12 march", "every last day of the month", "every 1st and 15th".
    if (const auto date = _monthDay(i)) {
        plan.unit = QuickAddUnit::year;
        plan.month = date->month;
        plan.monthDays = {date->day};
        return RepeatFound{date->end, plan};
    }
    qsizetype end = i;
    // Strict, since no cue marks the number as a day: "every 5" must not become the 5th of each
    // month.
    if (const auto days = _monthDayList(i, &end, true)) {
        plan.unit = QuickAddUnit::month;
        plan.monthDays = *days;
        return RepeatFound{_ofTheMonth(end), plan};
    }
    return std::nullopt;
}

qsizetype QuickAddGrammar::_ofTheMonth(qsizetype i) const {
    // "every 1st of the month" says no more than "every 1st"; the words go with the phrase.
    const auto of = _words.match(i, Lex::of);
    if (!of) {
        return i;
    }
    qsizetype at = of->end;
    if (const auto the = _words.match(at, Lex::on)) {
        at = the->end;
    }
    const auto unit = _words.match(at, Lex::unit);
    // The end moves only for the complete phrase with a month unit; for "of the week" it falls
    // back to `i`, so no half-read words are swallowed.
    return unit && QuickAddUnit(unit->entry->value) == QuickAddUnit::month ? unit->end : i;
}

// The count and unit after the "after" word become an interval from completion, for which
// `ruleFrom` uses the fixed day table and needs no anchor.
std::optional<RepeatFound> QuickAddGrammar::_afterRepeat(qsizetype i) const {
    const auto after = _words.match(i, Lex::after);
    const auto counted = after ? _counted(after->end) : std::nullopt;
    if (!counted) {
        return std::nullopt;
    }
    RepeatPlan plan;
    plan.after = RepeatAfter::completed;
    plan.unit = counted->unit;
    plan.count = counted->count;
    return RepeatFound{counted->end, plan};
}

std::optional<RepeatFound> QuickAddGrammar::_pluralWeekdays(qsizetype i) const {
    // "on mondays" and "montags": every such day.
    const auto cue = _words.match(i, Lex::cue);
    qsizetype end = i;
    const auto days = _weekdayList(cue ? cue->end : i, &end, true);
    if (!days) {
        return std::nullopt;
    }
    // A bare plural such as "mondays" is an ordinary word unless the language's table says that it
    // means a repeat by itself.
    if (!cue && !_words.phrases().pluralWeekdaysAlone) {
        return std::nullopt;
    }
    RepeatPlan plan;
    plan.unit = QuickAddUnit::week;
    plan.weekdays = *days;
    return RepeatFound{end, plan};
}

// Reads weekdays joined by "and" words. `*end` is written only after an accepted day, so in
// "monday and call" it stays behind "monday" and the "and" is left alone. With `pluralOnly` the
// list stops at the first singular name.
std::optional<QList<qint64>> QuickAddGrammar::_weekdayList(qsizetype i, qsizetype* end,
                                                           bool pluralOnly) const {
    QList<qint64> days;
    qsizetype at = i;
    while (true) {
        const auto day = _words.match(at, Lex::weekday);
        if (!day || (pluralOnly && !day->entry->plural)) {
            break;
        }
        days.append(day->entry->value);
        *end = day->end;
        const auto join = _words.match(day->end, Lex::andWord);
        if (!join) {
            break;
        }
        at = join->end;
    }
    if (days.isEmpty()) {
        return std::nullopt;
    }
    return days;
}

// Works like `_weekdayList` for days of the month. In strict mode a day must be an ordinal and not
// spelled as a word, so "1st" passes while "1" and "first" do not.
std::optional<QList<qint64>> QuickAddGrammar::_monthDayList(qsizetype i, qsizetype* end,
                                                            bool strict) const {
    QList<qint64> days;
    qsizetype at = i;
    while (true) {
        if (const auto last = _words.match(at, Lex::lastDay)) {
            // 32 lies above every real day number, so it is met only on a month's last day,
            // whatever the month's length.
            days.append(32);
            *end = last->end;
        } else if (const auto day = _dayNumber(at); day && day->day >= 1 && day->day <= 31 &&
                                                    (!strict || (day->ordinal && !day->word))) {
            days.append(day->day);
            *end = day->end;
        } else {
            break;
        }
        const auto join = _words.match(*end, Lex::andWord);
        if (!join) {
            break;
        }
        // Lets the article be repeated, as in "the 1st and the 15th"; it is looked up among the
        // "on" words.
        const auto the = _words.match(join->end, Lex::on);
        at = the ? the->end : join->end;
    }
    if (days.isEmpty()) {
        return std::nullopt;
    }
    return days;
}

}  // namespace velmora
