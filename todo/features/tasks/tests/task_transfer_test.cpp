// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/tasks/task_transfer.h"

#include <gtest/gtest.h>

#include <QHash>

#include "core/base/errors.h"
#include "todo/features/model_base/calendar_days.h"

namespace velmora {
namespace {

const QDateTime kNow = localDateTime(QDate(2026, 5, 6), QTime(14, 20, 5));

// The target list of an import: the ids it holds and the ids it hands out.
class TargetList {
public:
    explicit TargetList(QList<qint64> ids = {}) : _ids(ids.begin(), ids.end()) {}
    TaskExists exists() const {
        // Both functions capture this object by pointer, so the list has to outlive them. An id
        // added later is seen by a function handed out earlier.
        return [this](qint64 id) { return _ids.contains(id); };
    }
    NewTaskId newId() {
        // The counter belongs to the list, so fresh ids don't repeat across several imports into
        // it.
        return [this] { return _next++; };
    }
    // Importing doesn't change the list. A test that imports twice must add the first result
    // itself, or the second run would find the ids still free.
    void add(const QList<Task>& tasks) {
        for (const Task& task : tasks) {
            _ids.insert(task.created());
        }
    }

private:
    QSet<qint64> _ids;
    // Starts far above the ids written in these tests, so a fresh id is easy to tell from a kept
    // one.
    qint64 _next = 9'000'000;
};

ImportResult import(const QString& text, TargetList& list, const QString& listId = "target") {
    return parseImport(text, list.exists(), listId, list.newId(), kNow);
}

ImportResult importJson(const Json& json, TargetList& list) {
    return import(QString::fromUtf8(dumpJson(json)), list);
}

TEST(ExportTasks, WritesTheStoredRecordCompactlyInOrder) {
    // The input is neither sorted nor free of deleted tasks. The export leaves out the deleted one
    // and orders the rest by creation: 10, 15, 30.
    const QList<Task> tasks = {
        Task(30, "l", "Later", 7, 40, std::nullopt, {{"due", 86'400'000}, {"x", {1, 2}}}),
        Task(10, "l", "First", std::nullopt, std::nullopt, 2.0),
        Task(20, "l", "Gone").withDeleted(),
        Task(15, "l", "Plain \"quoted\""),
    };
    // Absent values and the list id are not written. An open task without a priority is written
    // with 1.5, while the completed one gets no priority entry.
    EXPECT_EQ(
        exportTasks(tasks),
        R"([{"name":"First","created":10,"priority":2.0},)"
        R"({"name":"Plain \"quoted\"","created":15,"priority":1.5},)"
        R"({"name":"Later","created":30,"modified":7,"completed":40,"fields":{"due":86400000,"x":[1,2]}}])");
    EXPECT_EQ(exportTasks({}), "[]");
}

TEST(ParseImport, RoundTripsAnExportIntoAnEmptyList) {
    const QList<Task> tasks = {
        Task(100, "source", "Pay rent #home", 55, std::nullopt, std::nullopt,
             {{"due", localDateTime(QDate(2026, 6, 1), QTime(12, 0)).toMSecsSinceEpoch()},
              {"repeat", {{"days", 30}, {"after", "due"}, {"flavour", "x"}}},
              {"notes", "by transfer"},
              {"next", 101},
              {"custom", {{"a", 1}}}}),
        Task(101, "source", "Done", std::nullopt, 1'700'000'000'000, 0.75, {{"prev", 100}}),
        Task(102, "source", "Placed", std::nullopt, std::nullopt, 3.25),
    };
    TargetList list;
    const ImportResult result = import(exportTasks(tasks), list, "source");
    ASSERT_EQ(result.added.size(), 3);
    EXPECT_EQ(result.skipped, 0);
    EXPECT_EQ(result.shortened, 0);
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        const Task& added = result.added[i];
        EXPECT_EQ(added.created(), tasks[i].created());
        EXPECT_EQ(added.name(), tasks[i].name());
        EXPECT_EQ(added.completed(), tasks[i].completed());
        // The export writes the default as a number, so a task that had no priority may come back
        // with a stored 1.5. Both sides are therefore compared with the default filled in.
        EXPECT_EQ(added.storedPriority().value_or(1.5), tasks[i].storedPriority().value_or(1.5));
        // The modification time is not carried over, although the first task was exported with
        // one.
        EXPECT_EQ(added.modified(), std::nullopt);
        EXPECT_EQ(added.fields(), tasks[i].fields()) << i;
    }
    list.add(result.added);
    // The ids are now taken, so importing the same text again adds no duplicates and counts all
    // three as skipped.
    const ImportResult again = import(exportTasks(tasks), list, "source");
    EXPECT_TRUE(again.added.isEmpty());
    EXPECT_EQ(again.skipped, 3);
}

TEST(ParseImport, KeepsIdsUnlessTakenAndGivesFreshOnes) {
    TargetList list({2});
    // Task a keeps id 1. Task b is skipped because the list holds 2, and c because a has just used
    // 1 in the same import. Task d has no id and e a negative one, so they get 9000000 and
    // 9000001. For f, 3.9 is cut to 3.
    const ImportResult result = importJson(Json::array({{{"name", "a"}, {"created", 1}},
                                                        {{"name", "b"}, {"created", 2}},
                                                        {{"name", "c"}, {"created", 1}},
                                                        {{"name", "d"}},
                                                        {{"name", "e"}, {"created", -5}},
                                                        {{"name", "f"}, {"created", 3.9}}}),
                                           list);
    QList<qint64> ids;
    for (const Task& task : result.added) {
        ids.append(task.created());
        EXPECT_EQ(task.listId(), "target");
    }
    EXPECT_EQ(ids, (QList<qint64>{1, 9'000'000, 9'000'001, 3}));
    EXPECT_EQ(result.skipped, 2);
}

TEST(ParseImport, ReadsLooseValuesAndRelativeDays) {
    TargetList list;
    const ImportResult result = importJson(
        Json::array(
            {{{"name", "Pay rent"}, {"due", "in 3 days"}, {"days", 30}, {"after", "due"}},
             {{"name", "Called"}, {"completed", "yesterday"}},
             {{"name", "Ago"}, {"due", "3 days ago"}, {"nowDays", "2"}, {"availabledays", 5}},
             {{"name", "Bare"}, {"due", "0"}},
             {{"name", "Unread"}, {"due", "today"}, {"completed", "2026-05-01"}},
             {{"name", "Nested"},
              {"fields", {{"notes", "inside"}, {"keep", true}}},
              {"repeat", {{"weekdays", {5, 1, 9}}, {"monthdays", {"last", 40}}, {"odd", 1}}}}}),
        list);
    ASSERT_EQ(result.added.size(), 6);
    const Task& rent = result.added[0];
    // Three days after the fixed 6 May. The interval and basis given beside the name are gathered
    // into the repeat rule.
    EXPECT_EQ(fromMillis(*rent.due()).date(), QDate(2026, 5, 9));
    EXPECT_EQ(rent.repeat().days, 30);
    EXPECT_EQ(rent.repeat().after, RepeatAfter::due);
    const Task& called = result.added[1];
    // A relative completion keeps the clock time of the import, whereas a due date is stored as
    // noon of its day.
    EXPECT_EQ(called.completed(), addDays(kNow, -1).toMSecsSinceEpoch());
    const Task& ago = result.added[2];
    EXPECT_EQ(fromMillis(*ago.due()).date(), QDate(2026, 5, 3));
    EXPECT_EQ(ago.nowDays(), 2);
    EXPECT_EQ(ago.availableDays(), 5);
    // The text "0" is read as zero days from today, unlike a numeric zero, which means no moment.
    EXPECT_EQ(fromMillis(*result.added[3].due()).date(), QDate(2026, 5, 6));
    // Neither the word "today" nor a written date is understood here. The value is dropped, but
    // the task itself is still added.
    EXPECT_EQ(result.added[4].due(), std::nullopt);
    EXPECT_EQ(result.added[4].completed(), std::nullopt);
    const Task& nested = result.added[5];
    EXPECT_EQ(nested.notes(), "inside");
    // Weekday 9 and month day 40 are out of range and vanish from their lists, "last" becomes 32,
    // and the unknown entry of the rule is kept.
    EXPECT_EQ(nested.fields(),
              (Json{{"notes", "inside"},
                    {"keep", true},
                    {"repeat", {{"weekdays", {1, 5}}, {"monthdays", {32}}, {"odd", 1}}}}));
}

// A moment given as a number is taken whole; one that is zero or does not fit 64 bits is none,
// not the nearest end of the range.
TEST(ParseImport, ReadsANumericMomentOnlyWithin64Bits) {
    const struct {
        const char* label;
        Json completed;
        std::optional<qint64> expected;
    } rows[] = {
        {"an integer", 1'700'000'000'000, 1'700'000'000'000},
        {"a decimal", 1'700'000'000'000.9, 1'700'000'000'000},
        {"zero", 0, std::nullopt},
        {"far beyond the range", 1e300, std::nullopt},
        {"far below the range", -1e300, std::nullopt},
        {"the largest unsigned integer", Json(std::numeric_limits<quint64>::max()), std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        TargetList list;
        const ImportResult result =
            importJson(Json::array({{{"name", "Paid"}, {"completed", row.completed}}}), list);
        // An unusable completion costs the task its check-off time, not its place in the import.
        ASSERT_EQ(result.added.size(), 1);
        EXPECT_EQ(result.added[0].completed(), row.expected);
    }
}

// Values given at the top level win over those in "fields"; the keys of "fields" keep their
// places, the rule's loose parts win over its object, and the other entries follow in one order.
TEST(ParseImport, MergesTopLevelValuesIntoTheGivenFieldsInOrder) {
    TargetList list;
    const ImportResult result =
        import(R"([{"name":"t","notes":"top","days":3,"due":"in 2 days",)"
               R"("fields":{"z":1,"next":5,"repeat":0,"a":{"b":2},"notes":"inner"}},)"
               R"({"name":"u","repeat":{"odd":1,"days":0,"weekdays":[2]},"prev":7,"nowDays":3,)"
               R"("fields":{"k":true,"weekdays":[4]}}])",
               list);
    ASSERT_EQ(result.added.size(), 2);
    const qint64 due = localDateTime(QDate(2026, 5, 8), QTime(12, 0)).toMSecsSinceEpoch();
    // The repeat value 0 is no object, but it holds the key's place, and the rule built from the
    // loose interval goes there. The outer notes replace the inner ones in place, and the due date
    // is appended.
    EXPECT_EQ(dumpJson(result.added[0].fields()),
              QByteArray(R"({"z":1,"next":5,"repeat":{"days":3,"after":"completed"},)"
                         R"("a":{"b":2},"notes":"top","due":)") +
                  QByteArray::number(due) + "}");
    // The loose weekdays win over those in the rule object even though they stand inside "fields".
    // The zero interval is dropped, and nowDays comes before prev, although the input has them the
    // other way round.
    EXPECT_EQ(dumpJson(result.added[1].fields()),
              R"({"k":true,"repeat":{"odd":1,"weekdays":[4]},"nowDays":3,"prev":7})");
}

TEST(ParseImport, GivesAnUndatedRepeatingTaskItsFirstDueDate) {
    TargetList list;
    const ImportResult result = importJson(Json::array({{{"name", "Water"}, {"days", 2}}}), list);
    ASSERT_EQ(result.added.size(), 1);
    // No due date was given, so the interval is counted from the import: 6 May plus 2 days.
    EXPECT_EQ(fromMillis(*result.added[0].due()).date(), QDate(2026, 5, 8));
}

TEST(ParseImport, SkipsElementsThatGiveNoTask) {
    TargetList list;
    // The nine skipped elements are four that aren't objects, one marked as deleted, three without
    // a usable name, and one whose fields are too large. A status that isn't text is ignored, so
    // "kept" is added.
    const ImportResult result = importJson(
        Json::array({42,
                     "text",
                     nullptr,
                     Json::array(),
                     {{"name", "x"}, {"status", "Deleted"}},
                     {{"name", "   "}},
                     {{"title", "no name"}},
                     {{"name", 5}},
                     {{"name", "kept"}, {"status", 3}},
                     {{"name", "huge"}, {"fields", {{"blob", std::string(70'000, 'x')}}}}}),
        list);
    ASSERT_EQ(result.added.size(), 1);
    EXPECT_EQ(result.added[0].name(), "kept");
    EXPECT_EQ(result.skipped, 9);
}

TEST(ParseImport, CountsWhatHadToBeShortened) {
    TargetList list;
    Json thirty = Json::array();
    for (int i = 0; i < 30; ++i) {
        thirty.push_back("step " + std::to_string(i));
    }
    const ImportResult result =
        importJson(Json::array({{{"name", std::string(300, 'n')}},
                                {{"name", "s"}, {"series", thirty}},
                                {{"name", "n"}, {"notes", std::string(1100, 'x')}},
                                {{"name", "fine"}, {"notes", "ok"}}}),
                   list);
    ASSERT_EQ(result.added.size(), 4);
    // Shortening keeps the task. The name is cut from 300 to 256 characters, and below the series
    // goes from 30 steps to 25.
    EXPECT_EQ(result.added[0].name().size(), 256);
    EXPECT_EQ(result.added[1].repeat().series->size(), 25);
    // Counts the tasks that lost something, so the fourth, which fits its limits, adds nothing.
    EXPECT_EQ(result.shortened, 3);
}

TEST(ParseImport, ReadsPriorityAsANumberOrNumericText) {
    TargetList list;
    const ImportResult result = importJson(Json::array({{{"name", "a"}, {"priority", "2.5"}},
                                                        {{"name", "b"}, {"priority", 0.25}},
                                                        {{"name", "c"}, {"priority", "Infinity"}}}),
                                           list);
    EXPECT_EQ(result.added[0].storedPriority(), 2.5);
    EXPECT_EQ(result.added[1].storedPriority(), 0.25);
    // A value that isn't finite is dropped and the task is kept.
    EXPECT_EQ(result.added[2].storedPriority(), std::nullopt);
    // Text that is no number at all makes the whole import fail instead of skipping this one task.
    EXPECT_THROW(importJson(Json::array({{{"name", "a"}, {"priority", "abc"}}}), list),
                 FormatException);
}

TEST(ParseImport, TextThatIsNotAnArrayOfTasksIsUnrecognized) {
    TargetList list;
    for (const char* text :
         {"42", "{\"name\":\"x\"}", "not json", "", "[1, 2]", "[\"a\"]", "[{]", "\"text\""}) {
        try {
            import(QString::fromUtf8(text), list);
            ADD_FAILURE() << "accepted " << text;
        } catch (const FormatException& error) {
            EXPECT_EQ(error.message(), "Unrecognized data format") << text;
        }
    }
    // An empty array is valid and gives an empty result, even with blanks around and inside it.
    EXPECT_TRUE(import("  [ ]  ", list).added.isEmpty());
    // Nesting this deep has to end in the same exception type, not in an exhausted call stack.
    const QString deep = QString(100'000, '[') + QString(100'000, ']');
    EXPECT_THROW(import(deep, list), FormatException);
}

}  // namespace
}  // namespace velmora
