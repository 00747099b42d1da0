// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/tasks/quick_add_phrases.h"

namespace velmora {

namespace {

using Unit = QuickAddUnit;

// Holds the word tables that the quick-add grammar matches against, one for English and one for
// German. Each make function fills a table, each accessor builds its table once and shares it, and
// phrasesFor picks one by language. The numbers beside the words go straight into the date
// arithmetic, so they must keep its conventions. Flags such as `dotDates` switch on notations that
// only some languages use.
QuickAddPhrases makeEnglish() {
    QuickAddPhrases p;
    p.language = QStringLiteral("en");
    // Values are days from today. The whole phrase "day after tomorrow" needs its own entry, or
    // its last word would be read as 1 day ahead.
    p.relativeDays = {{"today", 0},     {"tonight", 0}, {"tomorrow", 1},
                      {"tmrw", 1},      {"tmr", 1},     {"day after tomorrow", 2},
                      {"yesterday", -1}};
    // The number counts from 0 for Sunday, as the weekday arithmetic expects. The first flag marks
    // short forms that need a cue word because they are also ordinary words; the second marks
    // plurals, which are never read as a single date.
    p.weekdays = {
        {"sunday", 0},
        {"monday", 1},
        {"tuesday", 2},
        {"wednesday", 3},
        {"thursday", 4},
        {"friday", 5},
        {"saturday", 6},
        {"sundays", 0, false, true},
        {"mondays", 1, false, true},
        {"tuesdays", 2, false, true},
        {"wednesdays", 3, false, true},
        {"thursdays", 4, false, true},
        {"fridays", 5, false, true},
        {"saturdays", 6, false, true},
        {"sun", 0, true},
        {"mon", 1},
        {"tue", 2},
        {"tues", 2},
        {"wed", 3, true},
        {"thu", 4},
        {"thur", 4},
        {"thurs", 4},
        {"fri", 5},
        {"sat", 6, true},
    };
    // Numbers are passed to QDate unchanged, so they run from 1 to 12. "may" needs no flag,
    // because a month counts only next to a day number.
    p.months = {{"january", 1},   {"jan", 1},   {"february", 2},  {"feb", 2},      {"march", 3},
                {"mar", 3},       {"april", 4}, {"apr", 4},       {"may", 5},      {"june", 6},
                {"jun", 6},       {"july", 7},  {"jul", 7},       {"august", 8},   {"aug", 8},
                {"september", 9}, {"sep", 9},   {"sept", 9},      {"october", 10}, {"oct", 10},
                {"november", 11}, {"nov", 11},  {"december", 12}, {"dec", 12}};
    p.units = {{"day", Unit::day},    {"days", Unit::day},    {"week", Unit::week},
               {"weeks", Unit::week}, {"month", Unit::month}, {"months", Unit::month},
               {"year", Unit::year},  {"years", Unit::year}};
    // "a" and "an" count as 1 so that "in a week" works. Larger counts are read from digits.
    p.numbers = {{"a", 1},    {"an", 1},   {"one", 1},     {"two", 2},    {"three", 3},
                 {"four", 4}, {"five", 5}, {"six", 6},     {"seven", 7},  {"eight", 8},
                 {"nine", 9}, {"ten", 10}, {"eleven", 11}, {"twelve", 12}};
    // Only ordinals written as words; "11th" and beyond are read through the suffixes below.
    p.ordinals = {{"first", 1}, {"second", 2},  {"third", 3},  {"fourth", 4}, {"fifth", 5},
                  {"sixth", 6}, {"seventh", 7}, {"eighth", 8}, {"ninth", 9},  {"tenth", 10}};
    p.ordinalSuffixes = {"st", "nd", "rd", "th"};
    p.dateCues = {"on", "by", "due", "due on", "due by"};
    p.inWords = {"in"};
    p.thisWords = {"this", "this coming", "coming"};
    p.nextWords = {"next"};
    // There is no entry for a day, and _nextUnit gives no date for that unit.
    p.nextUnits = {{"week", Unit::week}, {"month", Unit::month}, {"year", Unit::year}};
    p.endOfMonth = {"end of month", "end of the month", "end of this month"};
    // Each phrase carries its own preposition or "this", so the bare word "weekend" in a name is
    // not taken as a date.
    p.weekend = {"this weekend", "at the weekend", "on the weekend", "over the weekend"};
    p.everyWords = {"every", "each"};
    p.afterWords = {"after"};
    p.otherWords = {"other", "second"};
    p.andWords = {"and", ","};
    // "the" stands here alone because in "on the 27th" the cue can take "on" and leave "the" to be
    // skipped.
    p.onWords = {"on the", "on", "the"};
    p.ofWords = {"of"};
    p.workdays = {"weekday", "workday", "work day"};
    p.weekendDays = {"weekend"};
    p.lastDay = {"last day of the month", "last day of month", "last day"};
    // Each adverb is a unit with a count: "quarterly" is 3 months, and "biweekly" means every 2
    // weeks, not twice a week.
    p.adverbs = {{"daily", Unit::day, 1},        {"weekly", Unit::week, 1},
                 {"fortnightly", Unit::week, 2}, {"biweekly", Unit::week, 2},
                 {"monthly", Unit::month, 1},    {"quarterly", Unit::month, 3},
                 {"yearly", Unit::year, 1},      {"annually", Unit::year, 1}};
    return p;
}

// Lists inflected forms one by one, since "in 3 Tagen" and "in einer Woche" need their own
// entries. Some words also appear with the umlaut spelled out, such as "maerz".
QuickAddPhrases makeGerman() {
    QuickAddPhrases p;
    p.language = QStringLiteral("de");
    // "heute morgen" means this morning, so it is 0. Without that entry "morgen" would be read as
    // a second date, and the last date wins, giving tomorrow.
    p.relativeDays = {{"heute", 0},       {"heute abend", 0}, {"heute morgen", 0},
                      {"morgen", 1},      {"morgen früh", 1}, {"übermorgen", 2},
                      {"uebermorgen", 2}, {"gestern", -1},    {"vorgestern", -2}};
    // All two-letter forms need a cue, as "so" and "do" would otherwise turn up as weekdays in
    // ordinary text.
    p.weekdays = {
        {"sonntag", 0},
        {"montag", 1},
        {"dienstag", 2},
        {"mittwoch", 3},
        {"donnerstag", 4},
        {"freitag", 5},
        {"samstag", 6},
        {"sonnabend", 6},
        {"sonntags", 0, false, true},
        {"montags", 1, false, true},
        {"dienstags", 2, false, true},
        {"mittwochs", 3, false, true},
        {"donnerstags", 4, false, true},
        {"freitags", 5, false, true},
        {"samstags", 6, false, true},
        {"so", 0, true},
        {"mo", 1, true},
        {"di", 2, true},
        {"mi", 3, true},
        {"do", 4, true},
        {"fr", 5, true},
        {"sa", 6, true},
    };
    p.months = {{"januar", 1},   {"jan", 1},   {"jänner", 1},    {"februar", 2}, {"feb", 2},
                {"märz", 3},     {"maerz", 3}, {"mär", 3},       {"april", 4},   {"apr", 4},
                {"mai", 5},      {"juni", 6},  {"jun", 6},       {"juli", 7},    {"jul", 7},
                {"august", 8},   {"aug", 8},   {"september", 9}, {"sep", 9},     {"sept", 9},
                {"oktober", 10}, {"okt", 10},  {"november", 11}, {"nov", 11},    {"dezember", 12},
                {"dez", 12}};
    p.units = {{"tag", Unit::day},      {"tage", Unit::day},      {"tagen", Unit::day},
               {"woche", Unit::week},   {"wochen", Unit::week},   {"monat", Unit::month},
               {"monate", Unit::month}, {"monaten", Unit::month}, {"jahr", Unit::year},
               {"jahre", Unit::year},   {"jahren", Unit::year}};
    p.numbers = {{"einem", 1}, {"einer", 1}, {"ein", 1},  {"eine", 1},  {"einen", 1},  {"zwei", 2},
                 {"drei", 3},  {"vier", 4},  {"fünf", 5}, {"sechs", 6}, {"sieben", 7}, {"acht", 8},
                 {"neun", 9},  {"zehn", 10}, {"elf", 11}, {"zwölf", 12}};
    // Later days are written with digits and a dot, which `ordinalDot` allows: "27." is read like
    // "27th".
    p.ordinals = {{"ersten", 1}, {"zweiten", 2}, {"dritten", 3}, {"vierten", 4}, {"fünften", 5}};
    p.ordinalDot = true;
    // Lets "27.1." and "27.1.2027" be read as dates; English accepts only the slash.
    p.dotDates = true;
    p.pluralWeekdaysAlone = true;
    p.dateCues = {"am", "bis", "bis zum", "bis am", "fällig am"};
    p.inWords = {"in"};
    p.thisWords = {"diesen", "diese", "dieser", "dieses", "kommenden", "kommende"};
    p.nextWords = {"nächsten", "nächste", "nächster", "nächstes", "naechsten", "naechste"};
    p.nextUnits = {{"woche", Unit::week}, {"monat", Unit::month}, {"jahr", Unit::year}};
    p.endOfMonth = {"ende des monats", "monatsende", "ende monat", "zum monatsende"};
    p.weekend = {"am wochenende", "dieses wochenende", "übers wochenende"};
    p.everyWords = {"jeden", "jede", "jedes", "alle"};
    p.afterWords = {"nach"};
    p.otherWords = {"zweiten"};
    p.andWords = {"und", ","};
    p.onWords = {"am", "zum"};
    // Empty because German puts the month right after the day, as in "27. März"; _monthDay treats
    // this word as optional.
    p.ofWords = {};
    p.workdays = {"werktag", "arbeitstag", "wochentag"};
    p.weekendDays = {"wochenende"};
    p.lastDay = {"letzten tag des monats", "letzten tag im monat", "letzten tag", "monatsletzten",
                 "letzten"};
    p.adverbs = {{"täglich", Unit::day, 1},           {"wöchentlich", Unit::week, 1},
                 {"zweiwöchentlich", Unit::week, 2},  {"monatlich", Unit::month, 1},
                 {"vierteljährlich", Unit::month, 3}, {"jährlich", Unit::year, 1}};
    return p;
}

}  // namespace

const QuickAddPhrases& englishPhrases() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. C++ makes this initialization happen once even with several threads.
    static const QuickAddPhrases table = makeEnglish();
    return table;
}

const QuickAddPhrases& germanPhrases() {
    static const QuickAddPhrases table = makeGerman();
    return table;
}

// Compares the language alone, so Austrian and Swiss German locales share the German table. Other
// languages get the English words, while the grammar still takes the order of numeric dates from
// their own locale.
const QuickAddPhrases& phrasesFor(const QLocale& locale) {
    if (locale.language() == QLocale::German) {
        return germanPhrases();
    }
    return englishPhrases();
}

}  // namespace velmora
