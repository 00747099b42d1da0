// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_editor/editor_form.h"

#include <gtest/gtest.h>

#include "core/tests/support/time_zone_scope.h"
#include "todo/features/model_base/calendar_days.h"

namespace velmora {
namespace {

// Tests the values behind the editor's fields without opening a dialog: the parsing of number
// texts, the reading of a task into an `EditorForm`, and the writing back through `EditorEdits`. A
// typical test opens a form from one task, changes a few of its fields and applies it to a copy
// that may have changed since. Fields left alone then keep the copy's values, with two exceptions:
// a new task's name, and the day windows once the due date moves. The table at the top feeds the
// number tests.
struct NumberCase {
    const char* label;
    QString text;
    int fallback;
    int lowest;
    int highest;
    int expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const NumberCase& c, std::ostream* out) {
    *out << c.label;
}

class WholeNumberTest : public ::testing::TestWithParam<NumberCase> {};

// Text that is no plain whole number gives the fallback, while a number out of range goes to the
// nearer bound. For available days these differ: "" gives 30, but "-5" gives 0. Numbers too long
// for an integer type still clamp by their sign, so the 23 nines end at 3650.
TEST_P(WholeNumberTest, ParsesDefaultsAndClamps) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(wholeNumberOr(c.text, c.fallback, c.lowest, c.highest), c.expected);
}

// The three number fields: interval 1..3650 (default 1), "now" days 1..1000 (default 1),
// available days 0..1000 (default 30).
INSTANTIATE_TEST_SUITE_P(
    Fields, WholeNumberTest,
    ::testing::Values(NumberCase{"IntervalWord", "abc", 1, 1, 3650, 1},
                      NumberCase{"IntervalTooLarge", "5000", 1, 1, 3650, 3650},
                      NumberCase{"IntervalZero", "0", 1, 1, 3650, 1},
                      NumberCase{"IntervalPlain", "14", 1, 1, 3650, 14},
                      NumberCase{"IntervalDecimal", "2.5", 1, 1, 3650, 1},
                      NumberCase{"IntervalHuge", "99999999999999999999999", 1, 1, 3650, 3650},
                      NumberCase{"IntervalHugeNegative", "-99999999999999999999", 1, 1, 3650, 1},
                      NumberCase{"IntervalBlanksAround", " 7 ", 1, 1, 3650, 7},
                      NumberCase{"IntervalPlusSign", "+9", 1, 1, 3650, 9},
                      NumberCase{"IntervalInnerBlank", "1 0", 1, 1, 3650, 1},
                      NumberCase{"IntervalOtherDigits", QString::fromUtf8("\u0663"), 1, 1, 3650, 1},
                      NumberCase{"AvailableEmpty", "", 30, 0, 1000, 30},
                      NumberCase{"AvailableNegative", "-5", 30, 0, 1000, 0},
                      NumberCase{"AvailableZero", "0", 30, 0, 1000, 0},
                      NumberCase{"NowDaysTooLarge", "1001", 1, 1, 1000, 1000},
                      NumberCase{"NowDaysLeadingZeros", "007", 1, 1, 1000, 7}),
    [](const ::testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.label); });

const QDateTime kNow(QDate(2026, 3, 10), QTime(9, 30));

// The windows of 3 and 10 days differ from the defaults 1 and 30, so a test can tell a kept value
// from a default that was filled in.
Task dueTask() {
    return Task(1000, "list-1", "Water plants", 5)
        .withNotes(QString("Use the blue can"))
        .withDue(QDateTime(QDate(2026, 3, 12), QTime(12, 0)))
        .withNowDays(3)
        .withAvailableDays(10);
}

// Builds on `dueTask()`, so the due date and both windows are there too. `RepeatAfter::due` is not
// what an empty form shows, which makes a lost value visible.
Task repeatingTask() {
    RepeatRule rule;
    rule.days = 7;
    rule.after = RepeatAfter::due;
    rule.weekdays = QList<qint64>{1, 3};
    rule.series = QStringList{"Dry", "Store"};
    return dueTask().withRepeat(rule);
}

// What happens on another device while the editor is open.
Task changedElsewhere(const Task& task) {
    // Only texts change, so an edit that wrote the opened values back would show up as an
    // overwritten name or note.
    return task.withName("Water the plants").withNotes(QString("Changed elsewhere"));
}

TEST(EditorEditsTest, SavingUntouchedChangesNothingEvenOnAChangedCopy) {
    // The third task has blanks around its name and no due date or repeat. Saving it untouched
    // must neither trim the name nor store the defaults its form shows, such as "1" and "30".
    for (const Task& opened : {dueTask(), repeatingTask(), Task(7, "list-1", " padded ")}) {
        const EditorEdits edits(opened, false);
        const EditorForm form = EditorForm::of(opened);
        EXPECT_EQ(edits.apply(form, opened), opened) << opened.name().toStdString();
        const Task stored = changedElsewhere(opened);
        // The form still holds the old name and notes. Changes are therefore judged against the
        // opened task; judged against the copy, the old texts would count as edits and undo what
        // happened elsewhere.
        EXPECT_EQ(edits.apply(form, stored), stored) << opened.name().toStdString();
    }
}

TEST(EditorEditsTest, OnlyChangedFieldsReplaceThoseOfTheGivenCopy) {
    const EditorEdits edits(repeatingTask(), false);
    EditorForm form = EditorForm::of(repeatingTask());
    // Notes keep their leading blanks and the line break, unlike the name, which is trimmed.
    form.notes = "  New notes\n";
    // The form still says 3 now days, but nobody touched that field, so the copy's 9 has to win.
    const Task stored = repeatingTask().withName("Renamed elsewhere").withNowDays(9);
    const Task result = edits.apply(form, stored);
    EXPECT_EQ(result.name(), "Renamed elsewhere");
    EXPECT_EQ(result.notes(), "  New notes\n");
    EXPECT_EQ(result.nowDays(), 9);
    EXPECT_EQ(result.repeat(), repeatingTask().repeat());
}

TEST(EditorEditsTest, NameIsTrimmedAndAlwaysSetForANewTask) {
    const Task fresh(9, "list-1", "");
    EditorForm form = EditorForm::of(fresh);
    form.name = "  Buy milk  ";
    EXPECT_EQ(EditorEdits(fresh, true).apply(form, fresh).name(), "Buy milk");

    // A name that differs only in blanks around it is no change.
    const Task opened(9, "list-1", "Buy milk");
    form = EditorForm::of(opened);
    form.name = " Buy milk ";
    const Task stored = opened.withName("Buy oat milk");
    EXPECT_EQ(EditorEdits(opened, false).apply(form, stored).name(), "Buy oat milk");
    // The same form and copy, but opened as new: the name is written although it equals the opened
    // one.
    EXPECT_EQ(EditorEdits(opened, true).apply(form, stored).name(), "Buy milk");
}

TEST(EditorEditsTest, EmptyNotesRemoveThem) {
    EditorForm form = EditorForm::of(dueTask());
    form.notes.clear();
    // Looks at the stored fields, because removed notes must leave no key behind rather than an
    // empty text.
    EXPECT_FALSE(EditorEdits(dueTask(), false).apply(form, dueTask()).fields().contains("notes"));
}

TEST(EditorEditsTest, SameDayAgainIsNoChangeAndANewDayResetsBothWindows) {
    const EditorEdits edits(dueTask(), false);
    EditorForm form = EditorForm::of(dueTask());
    // 8 and 2 here against 3 and 10 in the form show which side each window came from.
    const Task stored = dueTask().withNowDays(8).withAvailableDays(2);
    // Due dates compare by day, so 18:45 instead of noon on 12 March changes nothing and the
    // windows stay at 8 and 2.
    form.due = QDateTime(QDate(2026, 3, 12), QTime(18, 45));
    EXPECT_EQ(edits.apply(form, stored), stored);

    form.due = QDateTime(QDate(2026, 3, 20), QTime(12, 0));
    const Task moved = edits.apply(form, stored);
    EXPECT_EQ(moved.due(), toMillis(QDateTime(QDate(2026, 3, 20), QTime(12, 0))));
    // A new date writes the windows as the editor shows them.
    EXPECT_EQ(moved.nowDays(), 3);
    EXPECT_EQ(moved.availableDays(), 10);
}

TEST(EditorEditsTest, RemovingTheDueDateRemovesBothWindows) {
    EditorForm form = EditorForm::of(dueTask());
    // Only the date goes; the form still holds "3" and "10" for the windows, and saving must drop
    // them all the same.
    form.due.reset();
    const Task result = EditorEdits(dueTask(), false).apply(form, dueTask());
    EXPECT_FALSE(result.fields().contains("due"));
    EXPECT_FALSE(result.fields().contains("nowDays"));
    // The key has to match the stored spelling exactly, since a misspelt one would be absent as
    // well and the check would prove nothing.
    EXPECT_FALSE(result.fields().contains("availabledays"));
}

TEST(EditorEditsTest, WindowsFollowTheirFieldsWithDefaultsAndBounds) {
    const EditorEdits edits(dueTask(), false);
    EditorForm form = EditorForm::of(dueTask());
    form.nowDays = "abc";
    // An empty field means the default of 30, not 0.
    form.availableDays = "";
    Task result = edits.apply(form, dueTask());
    EXPECT_EQ(result.nowDays(), 1);
    EXPECT_EQ(result.availableDays(), 30);

    // A number this time, so it is clamped to 0 instead of falling back to 30.
    form.availableDays = "-5";
    EXPECT_EQ(edits.apply(form, dueTask()).availableDays(), 0);

    // Turning `hide` off removes the window, whatever text its field still holds.
    form.hide = false;
    result = edits.apply(form, dueTask());
    EXPECT_FALSE(result.fields().contains("availabledays"));
}

TEST(EditorEditsTest, EnteredRuleFollowsTheRepeatSection) {
    const Task opened = repeatingTask();
    const EditorEdits edits(opened, false);
    EditorForm form = EditorForm::of(opened);
    form.days = "5000";
    form.months = {2, 11};
    form.monthdays = {1, 32};
    RepeatRule rule = edits.apply(form, opened).repeat();
    EXPECT_EQ(rule.days, 3650);
    // `after` and the weekdays were not edited and come through from the opened rule.
    EXPECT_EQ(rule.after, RepeatAfter::due);
    EXPECT_EQ(rule.months, (QList<qint64>{2, 11}));
    EXPECT_EQ(rule.monthDays, (QList<qint64>{1, 32}));
    EXPECT_EQ(rule.weekdays, (QList<qint64>{1, 3}));

    // "Only on certain days" off keeps the chips in the form but stores none of them.
    form.specific = false;
    rule = edits.apply(form, opened).repeat();
    // No limit is stored as `std::nullopt`, not as an empty list.
    EXPECT_EQ(rule.months, std::nullopt);
    EXPECT_EQ(rule.monthDays, std::nullopt);
    EXPECT_EQ(rule.weekdays, std::nullopt);
    form.specific = true;
    EXPECT_EQ(edits.apply(form, opened).repeat().months, (QList<qint64>{2, 11}));
}

TEST(EditorEditsTest, TurningRepeatOffKeepsTheSeries) {
    const Task opened = repeatingTask();
    EditorForm form = EditorForm::of(opened);
    form.repeats = false;
    const Task result = EditorEdits(opened, false).apply(form, opened);
    const RepeatRule rule = result.repeat();
    EXPECT_EQ(rule.days, std::nullopt);
    EXPECT_EQ(rule.weekdays, std::nullopt);
    EXPECT_EQ(rule.series, (QStringList{"Dry", "Store"}));
    // A series alone still counts as recurring, even without an interval.
    EXPECT_TRUE(result.isRecurring());
}

TEST(EditorEditsTest, SeriesAloneReplacesOnlyTheSeries) {
    const Task opened = repeatingTask();
    EditorForm form = EditorForm::of(opened);
    // The form adds one empty entry after the names, as a field for the next one.
    ASSERT_EQ(form.series, (QStringList{"Dry", "Store", ""}));
    // Names are trimmed and empty entries dropped wherever they stand, which leaves "Dry", "Fold",
    // "Store".
    form.series = {" Dry ", "", "Fold", "Store", ""};
    RepeatRule elsewhere = opened.repeat();
    // The form holds 7 days, so a result of 3 shows that editing the series does not carry the
    // rest of the rule along.
    elsewhere.days = 3;
    const Task stored = opened.withRepeat(elsewhere);
    const RepeatRule rule = EditorEdits(opened, false).apply(form, stored).repeat();
    EXPECT_EQ(rule.days, 3);
    EXPECT_EQ(rule.series, (QStringList{"Dry", "Fold", "Store"}));

    // Blanks around a name are no change.
    form.series = {" Dry", "Store  "};
    // Once trimmed, the list equals the opened one, and the missing empty entry does not count
    // either.
    EXPECT_EQ(EditorEdits(opened, false).apply(form, stored), stored);
}

TEST(EditorEditsTest, AFullSeriesOpensWithoutAnEmptyField) {
    QStringList names;
    for (int i = 1; i <= 25; ++i) {
        names.append(QString("Step %1").arg(i));
    }
    // At 25 names the list comes back as it is, without the extra empty entry.
    EXPECT_EQ(EditorForm::of(Task(1, "l", "A").withSeries(names)).series, names);
    EXPECT_EQ(EditorForm::of(Task(1, "l", "A")).series, QStringList{""});
}

TEST(EditorEditsTest, OpenedFormReadsTheTask) {
    const EditorForm form = EditorForm::of(repeatingTask());
    EXPECT_EQ(form.nowDays, "3");
    EXPECT_TRUE(form.hide);
    EXPECT_EQ(form.availableDays, "10");
    EXPECT_TRUE(form.repeats);
    EXPECT_EQ(form.days, "7");
    EXPECT_TRUE(form.specific);
    EXPECT_EQ(form.weekdays, (std::set<int>{1, 3}));
    // `repeatForm()` turns the set of weekdays into text, in ascending order.
    EXPECT_EQ(form.repeatForm().weekdays, "1,3");

    // A task without due date or repeat shows the same defaults that the number fields fall back
    // to.
    const EditorForm empty = EditorForm::of(Task(1, "l", "A"));
    EXPECT_EQ(empty.nowDays, "1");
    EXPECT_FALSE(empty.hide);
    EXPECT_EQ(empty.availableDays, "30");
    EXPECT_FALSE(empty.repeats);
    EXPECT_EQ(empty.days, "1");
    EXPECT_EQ(empty.after, RepeatAfter::completed);
    EXPECT_FALSE(empty.specific);
}

// A due day picked on either side of a daylight-saving change is stored at noon of that day,
// and the same day again is no change.
TEST(EditorEditsTest, DueDaysAcrossDaylightSavingChanges) {
    for (const char* zone : kTestTimeZones) {
        const TimeZoneScope scope(zone);
        // Must follow the change of zone, so that no day worked out in the previous zone is used.
        resetCalendarCache();
        // Sundays in 2026 on which clocks change in the United States, Europe or south-eastern
        // Australia.
        for (const QDate day : {QDate(2026, 3, 8), QDate(2026, 3, 29), QDate(2026, 4, 5),
                                QDate(2026, 10, 4), QDate(2026, 10, 25), QDate(2026, 11, 1)}) {
            const Task opened(1, "l", "A");
            EditorForm form = EditorForm::of(opened);
            form.due = noonOf(localDateTime(day, QTime(12, 0)));
            const Task picked = EditorEdits(opened, false).apply(form, opened);
            const QDateTime stored = fromMillis(*picked.due());
            EXPECT_EQ(stored.date(), day) << zone;
            EXPECT_EQ(stored.time(), QTime(12, 0)) << zone;

            EditorForm again = EditorForm::of(picked);
            // On such a day 00:30 and noon can lie 10.5 or 12.5 hours apart instead of 11.5, yet
            // they must count as the same day.
            again.due = addDays(localDateTime(day, QTime(0, 30)), 0);
            EXPECT_EQ(EditorEdits(picked, false).apply(again, picked), picked) << zone;
        }
    }
    // The last zone has ended by now, so its days must not reach later tests.
    resetCalendarCache();
}

}  // namespace
}  // namespace velmora
