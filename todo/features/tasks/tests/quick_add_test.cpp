// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/tasks/quick_add.h"

#include <gtest/gtest.h>

#include "core/tests/support/time_zone_scope.h"
#include "todo/features/model_base/calendar_days.h"
#include "todo/features/tasks/repeating_tasks.h"

namespace velmora {
namespace {

// Wednesday; a Saturday at a month's end; a leap day; the days the clocks change in the United
// States, in Europe and on Lord Howe Island (half an hour).
const QDate kWednesday(2026, 12, 16);
const QDate kMonthEnd(2026, 1, 31);
const QDate kLeapDay(2028, 2, 29);
const QDate kUsChange(2026, 3, 8);
const QDate kEuChange(2026, 3, 29);
const QDate kLordHoweChange(2026, 10, 4);

// Half past eight differs from the noon expected of due dates, so a parser that copied the time of
// day from `now` would fail. The result depends on the time zone in force at the call.
QDateTime morningOf(QDate day) {
    return localDateTime(day, QTime(8, 30));
}

// The stored form of a rule, which names every member that is set.
Json stored(const std::optional<RepeatRule>& rule) {
    // A missing rule becomes JSON null, which equals the `{}` that table rows give for "no rule".
    if (!rule) {
        return Json();
    }
    // The rule goes through a task so that the comparison sees what a task would hold in its
    // fields. A rule that leaves no "repeat" key there also compares as null.
    const Task task = Task(1, "list", "A").withRepeat(*rule);
    return task.fields().contains("repeat") ? task.fields()["repeat"] : Json();
}

// One line of input with what the parser must make of it. The locale comes last because it has a
// default, so rows for other locales name it and the rest leave it out. It selects the language
// and also the order of day and month: "1/27" is a date under en_US but plain text under en_GB.
struct LineCase {
    const char* line;
    QDate today;
    QDate due;    // null: no due date
    Json repeat;  // null: no rule
    const char* name;
    const char* locale = "en_US";
};

// Must stand above the table: constants of one file are initialized in order, and the rows copy
// this value.
const Json kDaily = {{"days", 1}, {"after", "due"}};

// Rows hold plain days rather than date-times because the table is built at program start, before
// a fixture has chosen a zone. In the rules, weekday 0 is Sunday and 6 is Saturday, and month day
// 32 means the last day of the month. A count of months becomes a number of days plus a month day:
// "every 3 months" on 16 December gives 63 days and day 16. Those 63 days lead to 17 February, so
// the next 16th is 16 March. Rules counted from completion have no due date.
const LineCase kLines[] = {
    // Relative days, kept in the past too.
    {"Call the dentist tomorrow", kWednesday, {2026, 12, 17}, {}, "Call the dentist"},
    {"Buy milk today", kWednesday, kWednesday, {}, "Buy milk"},
    {"Party tonight", kWednesday, kWednesday, {}, "Party"},
    {"Send the report yesterday", kWednesday, {2026, 12, 15}, {}, "Send the report"},
    {"Tomorrow: call mom", kWednesday, {2026, 12, 17}, {}, "call mom"},
    {"Buy milk, tomorrow", kWednesday, {2026, 12, 17}, {}, "Buy milk"},
    {"Lunch (tomorrow) with Ann", kWednesday, {2026, 12, 17}, {}, "Lunch with Ann"},
    // Weekdays: bare and "this" count today, "next" is in next week.
    {"Submit form fri", kWednesday, {2026, 12, 18}, {}, "Submit form"},
    {"Lunch this friday", kWednesday, {2026, 12, 18}, {}, "Lunch"},
    {"Lunch next friday", kWednesday, {2026, 12, 25}, {}, "Lunch"},
    {"Gym Wednesday", kWednesday, kWednesday, {}, "Gym"},
    {"Gym next monday", kWednesday, {2026, 12, 21}, {}, "Gym"},
    {"Gym on sat", kWednesday, {2026, 12, 19}, {}, "Gym"},
    {"Call the dentist on Friday about the crown",
     kWednesday,
     {2026, 12, 18},
     {},
     "Call the dentist about the crown"},
    // Counted and named periods.
    {"Renew passport in 3 days", kWednesday, {2026, 12, 19}, {}, "Renew passport"},
    {"Renew passport in two weeks", kWednesday, {2026, 12, 30}, {}, "Renew passport"},
    {"Renew passport in 2 weeks", kWednesday, {2026, 12, 30}, {}, "Renew passport"},
    {"Renew passport in a month", kWednesday, {2027, 1, 16}, {}, "Renew passport"},
    {"Plan next week", kWednesday, {2026, 12, 21}, {}, "Plan"},
    {"Plan next month", kWednesday, {2027, 1, 1}, {}, "Plan"},
    {"Send invoices end of month", kWednesday, {2026, 12, 31}, {}, "Send invoices"},
    {"Clean the garage this weekend", kWednesday, {2026, 12, 19}, {}, "Clean the garage"},
    {"Buy snacks for the weekend trip", kWednesday, {}, {}, "Buy snacks for the weekend trip"},
    // Dates: the next one counting today unless a year is given.
    {"Birthday jan 27", kWednesday, {2027, 1, 27}, {}, "Birthday"},
    {"Birthday 27 jan", kWednesday, {2027, 1, 27}, {}, "Birthday"},
    {"Birthday on the 27th of January", kWednesday, {2027, 1, 27}, {}, "Birthday"},
    {"Birthday January 27th, 2028", kWednesday, {2028, 1, 27}, {}, "Birthday"},
    {"Party dec 20", kWednesday, {2026, 12, 20}, {}, "Party"},
    {"Party dec 1", kWednesday, {2027, 12, 1}, {}, "Party"},
    {"Party may 5", kWednesday, {2027, 5, 5}, {}, "Party"},
    {"Water cooler on the 3rd", kWednesday, {2027, 1, 3}, {}, "Water cooler"},
    {"Trip 1/27", kWednesday, {2027, 1, 27}, {}, "Trip"},
    {"Trip 27/1", kWednesday, {2027, 1, 27}, {}, "Trip", "en_GB"},
    {"Trip 27/1", kWednesday, {}, {}, "Trip 27/1"},
    {"Trip 1/27", kWednesday, {}, {}, "Trip 1/27", "en_GB"},
    {"Trip 3/4/2027", kWednesday, {2027, 3, 4}, {}, "Trip"},
    {"Trip 3/4/2027", kWednesday, {2027, 4, 3}, {}, "Trip", "en_GB"},
    {"Launch 2027-03-05", kWednesday, {2027, 3, 5}, {}, "Launch"},
    {"Leap party feb 29", kWednesday, kLeapDay, {}, "Leap party"},
    {"Leap party 29/2", kWednesday, kLeapDay, {}, "Leap party", "en_GB"},
    {"Nothing feb 30", kWednesday, {}, {}, "Nothing feb 30"},
    // Repeats from the due date start on their first allowed day, counting today.
    {"Stretch every day", kWednesday, kWednesday, kDaily, "Stretch"},
    {"Stretch daily", kWednesday, kWednesday, kDaily, "Stretch"},
    {"Standup every weekday",
     kWednesday,
     kWednesday,
     {{"days", 1}, {"after", "due"}, {"weekdays", {1, 2, 3, 4, 5}}},
     "Standup"},
    {"Team call every other monday",
     kWednesday,
     {2026, 12, 21},
     {{"days", 14}, {"after", "due"}, {"weekdays", {1}}},
     "Team call"},
    {"Team call every 2nd monday",
     kWednesday,
     {2026, 12, 21},
     {{"days", 14}, {"after", "due"}, {"weekdays", {1}}},
     "Team call"},
    {"Gym every monday and thursday",
     kWednesday,
     {2026, 12, 17},
     {{"days", 1}, {"after", "due"}, {"weekdays", {1, 4}}},
     "Gym"},
    {"Gym on mondays",
     kWednesday,
     {2026, 12, 21},
     {{"days", 1}, {"after", "due"}, {"weekdays", {1}}},
     "Gym"},
    {"Clean every 2 weeks", kWednesday, kWednesday, {{"days", 14}, {"after", "due"}}, "Clean"},
    {"Bake every 2nd day", kWednesday, kWednesday, {{"days", 2}, {"after", "due"}}, "Bake"},
    {"Mop every third week", kWednesday, kWednesday, {{"days", 21}, {"after", "due"}}, "Mop"},
    {"Hike every weekend",
     kWednesday,
     {2026, 12, 19},
     {{"days", 1}, {"after", "due"}, {"weekdays", {0, 6}}},
     "Hike"},
    {"Pay rent every month on the 1st",
     kWednesday,
     {2027, 1, 1},
     {{"days", 1}, {"after", "due"}, {"monthdays", {1}}},
     "Pay rent"},
    {"Pay rent every 1st of the month",
     kWednesday,
     {2027, 1, 1},
     {{"days", 1}, {"after", "due"}, {"monthdays", {1}}},
     "Pay rent"},
    {"Pay rent every month on the 1st and 15th",
     kWednesday,
     {2027, 1, 1},
     {{"days", 1}, {"after", "due"}, {"monthdays", {1, 15}}},
     "Pay rent"},
    {"Backup every last day of the month",
     kWednesday,
     {2026, 12, 31},
     {{"days", 1}, {"after", "due"}, {"monthdays", {32}}},
     "Backup"},
    {"Change filter every 3 months",
     kWednesday,
     kWednesday,
     {{"days", 63}, {"after", "due"}, {"monthdays", {16}}},
     "Change filter"},
    {"Anniversary every year on 12 march",
     kWednesday,
     {2027, 3, 12},
     {{"days", 1}, {"after", "due"}, {"months", {3}}, {"monthdays", {12}}},
     "Anniversary"},
    {"Water plants after 2 weeks",
     kWednesday,
     {},
     {{"days", 14}, {"after", "completed"}},
     "Water plants"},
    {"Water plants tomorrow every 3 days",
     kWednesday,
     {2026, 12, 17},
     {{"days", 3}, {"after", "due"}},
     "Water plants"},
    {"Pay invoice every month jan 31",
     kWednesday,
     {2027, 1, 31},
     {{"days", 1}, {"after", "due"}, {"monthdays", {31}}},
     "Pay invoice"},
    // Month ends and the leap day.
    {"Rent in a month", kMonthEnd, {2026, 2, 28}, {}, "Rent"},
    {"Rent every month",
     kMonthEnd,
     kMonthEnd,
     {{"days", 1}, {"after", "due"}, {"monthdays", {31}}},
     "Rent"},
    {"Check end of month", kMonthEnd, kMonthEnd, {}, "Check"},
    {"Pay next month", kMonthEnd, {2026, 2, 1}, {}, "Pay"},
    {"Report tomorrow", kMonthEnd, {2026, 2, 1}, {}, "Report"},
    {"Report tomorrow", kLeapDay, {2028, 3, 1}, {}, "Report"},
    {"Plan in a year", kLeapDay, {2029, 2, 28}, {}, "Plan"},
    {"Leap party every year",
     kLeapDay,
     kLeapDay,
     {{"days", 1}, {"after", "due"}, {"months", {2}}, {"monthdays", {29}}},
     "Leap party"},
    // Days the clocks change.
    {"Report tomorrow", kUsChange, {2026, 3, 9}, {}, "Report"},
    {"Report yesterday", kEuChange, {2026, 3, 28}, {}, "Report"},
    {"Report in 1 week", kEuChange, {2026, 4, 5}, {}, "Report"},
    {"Report tomorrow", kLordHoweChange, {2026, 10, 5}, {}, "Report"},
    {"Stretch every day", kLordHoweChange, kLordHoweChange, kDaily, "Stretch"},
    // German.
    {"Zahnarzt anrufen morgen", kWednesday, {2026, 12, 17}, {}, "Zahnarzt anrufen", "de_DE"},
    {"Joggen heute morgen", kWednesday, kWednesday, {}, "Joggen", "de_DE"},
    {"Einkaufen in 3 Tagen", kWednesday, {2026, 12, 19}, {}, "Einkaufen", "de_DE"},
    {"Treffen nächsten Freitag", kWednesday, {2026, 12, 25}, {}, "Treffen", "de_DE"},
    {"Bericht am 27.1.", kWednesday, {2027, 1, 27}, {}, "Bericht", "de_DE"},
    {"Bericht 27.1.2027", kWednesday, {2027, 1, 27}, {}, "Bericht", "de_DE"},
    {"Geburtstag 12. März", kWednesday, {2027, 3, 12}, {}, "Geburtstag", "de_DE"},
    {"Miete zahlen jeden Monat am 1.",
     kWednesday,
     {2027, 1, 1},
     {{"days", 1}, {"after", "due"}, {"monthdays", {1}}},
     "Miete zahlen",
     "de_DE"},
    {"Sport jeden Montag und Donnerstag",
     kWednesday,
     {2026, 12, 17},
     {{"days", 1}, {"after", "due"}, {"weekdays", {1, 4}}},
     "Sport",
     "de_DE"},
    {"Team jeden zweiten Montag",
     kWednesday,
     {2026, 12, 21},
     {{"days", 14}, {"after", "due"}, {"weekdays", {1}}},
     "Team",
     "de_DE"},
    {"Brot backen jeden 2. Tag",
     kWednesday,
     kWednesday,
     {{"days", 2}, {"after", "due"}},
     "Brot backen",
     "de_DE"},
    {"Pflanzen gießen alle 3 Tage",
     kWednesday,
     kWednesday,
     {{"days", 3}, {"after", "due"}},
     "Pflanzen gießen",
     "de_DE"},
    {"Filter wechseln nach 2 Wochen",
     kWednesday,
     {},
     {{"days", 14}, {"after", "completed"}},
     "Filter wechseln",
     "de_DE"},
    {"Backup jeden letzten Tag des Monats",
     kWednesday,
     {2026, 12, 31},
     {{"days", 1}, {"after", "due"}, {"monthdays", {32}}},
     "Backup",
     "de_DE"},
    {"Jahrestag jedes Jahr am 12. März",
     kWednesday,
     {2027, 3, 12},
     {{"days", 1}, {"after", "due"}, {"months", {3}}, {"monthdays", {12}}},
     "Jahrestag",
     "de_DE"},
    // False friends: words inside words, ordinary words, text in quotes, tags.
    {"Meet the mayor", kWednesday, {}, {}, "Meet the mayor"},
    {"Plan the secondment", kWednesday, {}, {}, "Plan the secondment"},
    {"The cat sat down", kWednesday, {}, {}, "The cat sat down"},
    {"Buy sun cream", kWednesday, {}, {}, "Buy sun cream"},
    {"Ask what may happen", kWednesday, {}, {}, "Ask what may happen"},
    {"Read March of the Penguins", kWednesday, {}, {}, "Read March of the Penguins"},
    {"Buy everyday plates", kWednesday, {}, {}, "Buy everyday plates"},
    {"Walk after lunch", kWednesday, {}, {}, "Walk after lunch"},
    {"Take 2 pills every 4 hours", kWednesday, {}, {}, "Take 2 pills every 4 hours"},
    {"Every second counts", kWednesday, {}, {}, "Every second counts"},
    {"Discuss Monday's agenda", kWednesday, {}, {}, "Discuss Monday's agenda"},
    {"Watch \"Friday Night Lights\"", kWednesday, {}, {}, "Watch \"Friday Night Lights\""},
    {"Watch \"Friday", kWednesday, {}, {}, "Watch \"Friday"},
    {"Read the #today list", kWednesday, {}, {}, "Read the #today list"},
    {"Tidy #home tomorrow", kWednesday, {2026, 12, 17}, {}, "Tidy #home"},
    {"Das ist so schön", kWednesday, {}, {}, "Das ist so schön", "de_DE"},
};

// The zone is a member, so it is set before the test body runs and lasts until the body ends. All
// local times of a test are then computed in the same zone.
class QuickAddLineTest : public ::testing::TestWithParam<const char*> {
protected:
    TimeZoneScope _zone{GetParam()};
};

TEST_P(QuickAddLineTest, ReadsDueDayRuleAndRemainingName) {
    for (const LineCase& c : kLines) {
        // One test walks the whole table, so the trace is what tells which row failed.
        SCOPED_TRACE(std::string(c.line) + " on " + c.today.toString(Qt::ISODate).toStdString() +
                     " in " + c.locale);
        const QuickAdd parsed = parseQuickAdd(QString::fromUtf8(c.line), morningOf(c.today),
                                              QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(parsed.name, QString::fromUtf8(c.name));
        // A default QDate is invalid and stands for "no due date". A row with an impossible date
        // such as 30 February would therefore also expect none, so check new rows for real dates.
        ASSERT_EQ(parsed.due.has_value(), c.due.isValid());
        if (parsed.due) {
            EXPECT_EQ(parsed.due->date(), c.due);
            // Due dates fall at noon local time, whatever the time of day in `now`.
            EXPECT_EQ(parsed.due->time(), QTime(12, 0));
        }
        // The whole JSON value is compared, so a member the row does not name fails the test just
        // as a missing one does.
        EXPECT_EQ(stored(parsed.repeat), c.repeat);
    }
}

// Runs the full table once for each zone in the list, so a new row costs one parse per zone.
INSTANTIATE_TEST_SUITE_P(Zones, QuickAddLineTest, ::testing::ValuesIn(kTestTimeZones));

// The dates a rule gives, one check-off after another, each counted from the due date before.
QList<QDate> occurrences(const RepeatRule& rule, QDate first, int count) {
    // The first day is taken as given and not checked against the rule; it counts towards `count`.
    QList<QDate> days{first};
    Task task = Task(1, "list", "A").withRepeat(rule).withDue(localDateTime(first, QTime(12, 0)));
    while (days.size() < count) {
        // Checks the task off at nine in the morning of its due day, three hours before it is due,
        // so each step is neither late nor a day early.
        const QDateTime now = localDateTime(days.last(), QTime(9, 0));
        const std::optional<QDateTime> next = nextDueDate(task, now);
        // A rule without a next date ends the list early. The result is then shorter than `count`,
        // which callers notice by comparing sizes or whole lists.
        if (!next) {
            break;
        }
        days.append(next->date());
        // The next step starts from the date just reached, even where a short month moved it. A
        // rule for the 31st goes from 28 February to 31 March because the rule, not the due date,
        // remembers the day.
        task = task.withDue(*next);
    }
    return days;
}

// The expected dates begin with the first due date, and their number decides how many steps are
// taken.
struct SeriesCase {
    const char* line;
    QDate today;
    QList<QDate> expected;
};

// A fixture of its own, because zones are attached per suite and these tests run in a shorter list
// of zones than the table above.
class QuickAddRuleTest : public ::testing::TestWithParam<const char*> {
protected:
    TimeZoneScope _zone{GetParam()};
};

TEST_P(QuickAddRuleTest, RulesStepAsWritten) {
    // The rows cover steps where simple counting of days goes wrong. From 30 November, "every 3
    // months" must reach 28 February and then return to the 30th in May. "29 feb" falls on the
    // 28th in common years and on the 29th in 2028. "Every weekday" goes from Friday the 18th to
    // Monday the 21st, and "every week" starts on a day the clocks change.
    const SeriesCase cases[] = {
        {"every month on the 31st",
         {2027, 1, 1},
         {{2027, 1, 31}, {2027, 2, 28}, {2027, 3, 31}, {2027, 4, 30}}},
        {"every 3 months",
         {2026, 11, 30},
         {{2026, 11, 30}, {2027, 2, 28}, {2027, 5, 30}, {2027, 8, 30}}},
        {"every 2 years", {2026, 12, 16}, {{2026, 12, 16}, {2028, 12, 16}, {2030, 12, 16}}},
        {"every year on 29 feb",
         {2027, 1, 1},
         {{2027, 2, 28}, {2028, 2, 29}, {2029, 2, 28}, {2030, 2, 28}}},
        {"every other monday", kWednesday, {{2026, 12, 21}, {2027, 1, 4}, {2027, 1, 18}}},
        {"every weekday", {2026, 12, 18}, {{2026, 12, 18}, {2026, 12, 21}, {2026, 12, 22}}},
        {"every monday and thursday",
         {2026, 12, 21},
         {{2026, 12, 21}, {2026, 12, 24}, {2026, 12, 28}}},
        {"every week", kUsChange, {kUsChange, {2026, 3, 15}, {2026, 3, 22}}},
    };
    for (const SeriesCase& c : cases) {
        SCOPED_TRACE(c.line);
        const QuickAdd parsed = parseQuickAdd(QString::fromLatin1(c.line), morningOf(c.today),
                                              QLocale(QLocale::English, QLocale::UnitedStates));
        // Both values are dereferenced below, so a line without a rule or a due date has to end
        // the test here.
        ASSERT_TRUE(parsed.repeat && parsed.due);
        EXPECT_EQ(occurrences(*parsed.repeat, parsed.due->date(), int(c.expected.size())),
                  c.expected);
    }
}

// Takes QDate::addMonths as the reference, which moves to the month's last day when the day does
// not exist: 31 January 2027 plus one month is 28 February, and 31 August 2027 plus 18 months is
// 28 February 2029. The start days include the leap year 2028.
TEST_P(QuickAddRuleTest, MonthIntervalsLandOnTheSameDayForEveryStartDay) {
    // Every start day of two years, every count the parser offers for months.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    for (int months : {1, 2, 5, 12, 18}) {
        for (QDate start(2027, 1, 1); start < QDate(2029, 1, 1); start = start.addDays(1)) {
            // The plural is used for a count of one as well, so the parser must accept "every 1
            // months".
            const QString line = QStringLiteral("every %1 months").arg(months);
            const QuickAdd parsed = parseQuickAdd(line, morningOf(start), english);
            ASSERT_TRUE(parsed.repeat);
            // Two dates mean a single step, from the start day to the one after it.
            const QList<QDate> days = occurrences(*parsed.repeat, start, 2);
            ASSERT_EQ(days.size(), 2);
            // Stops at the first mismatch; a broken rule could otherwise report thousands of them.
            ASSERT_EQ(days[1], start.addMonths(months))
                << line.toStdString() << " from " << start.toString().toStdString();
        }
    }
}

// Two zones keep the run short: five counts times 731 start days make 3655 parsed lines in each.
INSTANTIATE_TEST_SUITE_P(Zones, QuickAddRuleTest, ::testing::Values("UTC", "Europe/Berlin"));

// Start and length index into the original line, so mid() gives back the exact phrase. The cue
// word "on" belongs to the span and leaves the name together with the date.
TEST(QuickAdd, SpansCoverThePhraseWithItsCue) {
    const QDateTime now = morningOf(kWednesday);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QString line = QStringLiteral("Pay rent on friday every month on the 1st");
    const QuickAdd parsed = parseQuickAdd(line, now, english);
    ASSERT_EQ(parsed.spans.size(), 2);
    EXPECT_EQ(line.mid(parsed.spans[0].start, parsed.spans[0].length), "on friday");
    EXPECT_EQ(parsed.spans[0].kind, QuickAddKind::due);
    EXPECT_EQ(parsed.spans[0].due->date(), QDate(2026, 12, 18));
    EXPECT_EQ(line.mid(parsed.spans[1].start, parsed.spans[1].length), "every month on the 1st");
    EXPECT_EQ(parsed.spans[1].kind, QuickAddKind::repeat);
    // The due date that a rule implies is not stored in the rule's span.
    EXPECT_FALSE(parsed.spans[1].due);
    // An explicit date is the first due date, not the rule's first day.
    EXPECT_EQ(parsed.due->date(), QDate(2026, 12, 18));
}

// Both "monday" and "tomorrow" could be the due date. The later one wins and gets the only span,
// while the earlier one stays in the name as ordinary words.
TEST(QuickAdd, TheLastPhraseOfAKindWinsAndIgnoredRangesAreLeftAlone) {
    const QDateTime now = morningOf(kWednesday);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QString line = QStringLiteral("Prepare monday notes tomorrow");
    const QuickAdd parsed = parseQuickAdd(line, now, english);
    ASSERT_EQ(parsed.spans.size(), 1);
    EXPECT_EQ(parsed.due->date(), QDate(2026, 12, 17));
    EXPECT_EQ(parsed.name, "Prepare monday notes");

    // Passing the winning span back as an ignored range turns "tomorrow" into plain text. "monday"
    // then becomes the due phrase, giving the 21st, and "tomorrow" stays in the name.
    const QuickAddRange kept{parsed.spans[0].start, parsed.spans[0].length};
    const QuickAdd without = parseQuickAdd(line, now, english, {kept});
    ASSERT_EQ(without.spans.size(), 1);
    EXPECT_EQ(without.due->date(), QDate(2026, 12, 21));
    EXPECT_EQ(without.name, "Prepare notes tomorrow");
}

TEST(QuickAdd, IsDeterministicAndLeavesPlainLinesAlone) {
    const QDateTime now = morningOf(kWednesday);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QString line = QStringLiteral("Gym every monday and thursday #health");
    EXPECT_EQ(parseQuickAdd(line, now, english).spans, parseQuickAdd(line, now, english).spans);
    // With no phrase found, the outer spaces go but the double space inside the name stays.
    const QuickAdd plain = parseQuickAdd(QStringLiteral("  Buy  milk "), now, english);
    EXPECT_TRUE(plain.isEmpty());
    EXPECT_EQ(plain.name, "Buy  milk");
    EXPECT_TRUE(parseQuickAdd(QString(), now, english).isEmpty());
}

TEST(QuickAdd, ApplyToSetsNameDueAndRuleAndKeepsTheSeries) {
    const QDateTime now = morningOf(kWednesday);
    RepeatRule series;
    // The task starts with a rule that has just a series, so the test can tell merging from
    // replacing: "every day" must set the days and leave "B" in place.
    series.series = QStringList{"B"};
    const Task task = Task(7, "list", "old").withRepeat(series);
    const QuickAdd parsed = parseQuickAdd(QStringLiteral("Stretch every day"), now,
                                          QLocale(QLocale::English, QLocale::UnitedStates));
    const Task applied = parsed.applyTo(task);
    EXPECT_EQ(applied.name(), "Stretch");
    // A task keeps its due date as milliseconds, so it has to be converted back to compare the
    // local day.
    EXPECT_EQ(fromMillis(*applied.due()).date(), kWednesday);
    EXPECT_EQ(applied.repeat().days, 1);
    EXPECT_EQ(applied.repeat().series, QStringList{"B"});
}

TEST(QuickAdd, WithoutSpansJoinsWithSingleSpaces) {
    // The double spaces are deliberate. Removing "tomorrow" at 6 leaves two on each side, which
    // must shrink to one. Removing "on friday" at 29 leaves a space before the full stop, which
    // must go, while the comma stays.
    const QString line = QStringLiteral("Call  tomorrow  the dentist, on friday.");
    const QList<QuickAddSpan> spans = {{6, 8, QuickAddKind::due, {}, {}},
                                       {29, 9, QuickAddKind::due, {}, {}}};
    EXPECT_EQ(withoutSpans(line, spans), "Call the dentist,.");
    // Without spans the text is just trimmed, so its inner double spaces are kept.
    EXPECT_EQ(withoutSpans(line, {}), line.trimmed());
}

}  // namespace
}  // namespace velmora
