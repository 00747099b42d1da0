// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/tasks/task.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <utility>

#include "core/base/errors.h"
#include "core/tests/support/time_zone_scope.h"
#include "todo/features/model_base/calendar_days.h"

namespace velmora {
namespace {

// Checks a task as a value: the with methods return changed copies, and entries of the field map
// that the code doesn't know survive in their order. Reading the field map is lenient, so an
// unusable entry counts as absent, while building a task from JSON rejects a member of the wrong
// kind. Most tests start from a task around a given field map, change it and compare either the
// typed getters or the map itself. The later tests cover the JSON form, due days across clock
// changes in several zones, and the priority derived from them.
Task taskWith(Json fields) {
    return Task(1000, "list-1", "Task", std::nullopt, std::nullopt, std::nullopt, fields);
}

// Keys come back in the map's own order, so a comparison can tell an entry changed in place from
// one removed and appended again.
QStringList keysOf(const Json& object) {
    QStringList keys;
    for (const auto& [key, value] : object.items()) {
        keys.append(QString::fromStdString(key));
    }
    return keys;
}

TEST(Task, NameIsCutToTheLengthLimit) {
    const Task task = taskWith(Json::object()).withName(QString(300, 'n'));
    EXPECT_EQ(task.name().size(), 256);
    const QString smile = QString::fromUcs4(U"\U0001F600");
    // The emoji takes two UTF-16 units, making 257 in all. A cut at 256 would leave half a
    // surrogate pair, so the whole character goes and 255 units remain.
    EXPECT_EQ(task.withName(QString(255, 'n') + smile).name().size(), 255);
}

TEST(Task, EmptyNotesAreRemovedAndNonTextNotesReadAsNone) {
    const Task task = taskWith({{"notes", "call back"}});
    EXPECT_EQ(task.notes(), "call back");
    // Empty text and no text both remove the entry, so a stored map never gains an empty note
    // through withNotes.
    EXPECT_FALSE(task.withNotes("").fields().contains("notes"));
    EXPECT_FALSE(task.withNotes(std::nullopt).fields().contains("notes"));
    EXPECT_EQ(task.withNotes(QString(2000, 'x')).notes()->size(), 1024);
    EXPECT_EQ(taskWith({{"notes", 42}}).notes(), std::nullopt);
    EXPECT_EQ(taskWith({{"notes", ""}}).notes(), std::nullopt);
    // Whether there are notes follows every change of the field map.
    const std::pair<Task, bool> cases[] = {
        {task, true},
        {task.withNotes(std::nullopt), false},
        {task.withNotes(std::nullopt).withNotes("again"), true},
        {task.withNext(5), true},
        {taskWith({{"notes", 42}}), false},
        {taskWith(Json::object()), false},
    };
    for (const auto& [each, has] : cases) {
        SCOPED_TRACE(each.fields().dump());
        EXPECT_EQ(each.hasNotes(), has);
        EXPECT_EQ(each.notes().has_value(), has);
    }
}

// Tasks hold one shared text per list id, whichever thread made them.
TEST(Task, TasksOfOneListShareTheirListId) {
    const Task first(1, QString("list-") + "7", "A");
    const QString sameText = QStringLiteral("list-7");
    QList<Task> elsewhere;
    std::thread maker([&elsewhere, &sameText] {
        // Building the string from a pointer and a length copies the characters, so a shared
        // address can't come from Qt's implicit sharing of sameText.
        elsewhere.append(Task(2, QString(sameText.data(), sameText.size()), "B"));
        elsewhere.append(Task(3, "list-8", "C"));
    });
    // Joining first makes reading the list free of a data race. The thread that made the tasks has
    // also ended by then, and their list id must still be valid.
    maker.join();
    // The addresses are compared, not the texts: equal ids from two threads must lead to the same
    // stored string.
    EXPECT_EQ(&elsewhere[0].listId(), &first.listId());
    EXPECT_EQ(elsewhere[1].listId(), "list-8");
    EXPECT_NE(&elsewhere[1].listId(), &first.listId());
    EXPECT_EQ(first.copyAs(9).listId(), "list-7");
    EXPECT_NE(first, Task(1, "list-8", "A"));
    EXPECT_EQ(first, Task(1, "list-7", "A"));
}

TEST(Task, ZeroDueAndLinksReadAsNone) {
    // Zero stands for no value in these three entries, whether it is written as a number or as
    // text.
    const Task task = taskWith({{"due", 0}, {"next", 0}, {"prev", "0"}});
    EXPECT_EQ(task.due(), std::nullopt);
    EXPECT_EQ(task.next(), std::nullopt);
    EXPECT_EQ(task.prev(), std::nullopt);
    // Numeric text is read as a number and a fraction is cut off, so 16.5 becomes 16.
    const Task linked = taskWith({{"next", "17"}, {"prev", 16.5}});
    EXPECT_EQ(linked.next(), 17);
    EXPECT_EQ(linked.prev(), 16);
}

TEST(Task, WindowsAreReadAndWrittenWithinTheirBounds) {
    const Task task = taskWith(Json::object());
    EXPECT_EQ(task.nowDays(), 1);
    EXPECT_EQ(task.availableDays(), std::nullopt);
    EXPECT_EQ(task.withNowDays("5").nowDays(), 5);
    EXPECT_EQ(task.withNowDays(5).fields()["nowDays"], 5);
    // A value outside the bounds, 0 or 1001, is not clamped. The entry is removed and the getter
    // falls back to 1.
    EXPECT_FALSE(task.withNowDays(5).withNowDays(0).fields().contains("nowDays"));
    EXPECT_FALSE(task.withNowDays(1001).fields().contains("nowDays"));
    // Zero is a real value for this window, unlike for nowDays, and differs from having no window
    // at all.
    EXPECT_EQ(task.withAvailableDays(0).availableDays(), 0);
    EXPECT_FALSE(task.withAvailableDays(-1).fields().contains("availabledays"));
    // A stored value can be out of bounds without having passed through withNowDays, so the getter
    // applies the limits too.
    EXPECT_EQ(taskWith({{"nowDays", 5000}}).nowDays(), 1);
    EXPECT_EQ(taskWith({{"availabledays", "3"}}).availableDays(), 3);
}

TEST(Task, UnknownEntriesAndTheirOrderSurviveEveryChange) {
    const Json fields = {{"zeta", 1},
                         {"notes", "n"},
                         {"custom", {{"deep", Json::array({1, 2})}}},
                         {"repeat", {{"flavour", "x"}, {"days", 3}}},
                         {"alpha", true}};
    const Task task = taskWith(fields)
                          .withNotes("changed")
                          .withDue(QDateTime::currentDateTime())
                          .withNowDays(3)
                          .withAvailableDays(2)
                          .withNext(5)
                          .withPrev(4)
                          .withSeries(QStringList{"B"})
                          .withRepeatDays()
                          .withName("renamed")
                          .withCompleted(77)
                          .withStoredPriority(2.5);
    // Known keys keep their places, and new ones are appended in the order of the calls. Name,
    // completion and priority are members of the task and must not show up in the map.
    EXPECT_EQ(keysOf(task.fields()),
              (QStringList{"zeta", "notes", "custom", "repeat", "alpha", "due", "nowDays",
                           "availabledays", "next", "prev"}));
    EXPECT_EQ(task.fields()["custom"], fields["custom"]);
    // Calling withRepeatDays without an argument removes the interval. The series added just
    // before stays, and so does the unknown entry of the rule.
    EXPECT_EQ(task.fields()["repeat"], (Json{{"flavour", "x"}, {"series", {"B"}}}));
    const Task removed = task.withNotes(std::nullopt).withNext(std::nullopt);
    EXPECT_EQ(keysOf(removed.fields()), (QStringList{"zeta", "custom", "repeat", "alpha", "due",
                                                     "nowDays", "availabledays", "prev"}));
    // The original is untouched.
    EXPECT_EQ(taskWith(fields).fields(), fields);
}

TEST(Task, RepeatRuleIsReadLeniently) {
    // A rule that isn't an object reads as an empty rule instead of failing.
    EXPECT_EQ(taskWith({{"repeat", Json::array({1})}}).repeat(), RepeatRule());
    EXPECT_EQ(taskWith({{"repeat", "daily"}}).repeat(), RepeatRule());
    const RepeatRule dueBasis = taskWith({{"repeat", {{"after", "due"}}}}).repeat();
    EXPECT_EQ(dueBasis.after, RepeatAfter::due);
    EXPECT_FALSE(dueBasis.days);
    // Each entry is read on its own. The interval is taken from text, "DUE" doesn't match because
    // case counts, and the basis falls back to completed. Number lists come out sorted without
    // duplicates, "last" becomes 32 and sorts behind the real days, and entries that can't be read
    // are dropped from their list.
    const RepeatRule rule = taskWith({{"repeat",
                                       {{"days", "7"},
                                        {"after", "DUE"},
                                        {"months", {12, 1, 1}},
                                        {"monthdays", {"last", 15, "x"}},
                                        {"weekdays", {6, 0}},
                                        {"series", {"B", "", 3, "C"}}}}})
                                .repeat();
    EXPECT_EQ(rule.days, 7);
    EXPECT_EQ(rule.after, RepeatAfter::completed);
    EXPECT_EQ(rule.months, (QList<qint64>{1, 12}));
    EXPECT_EQ(rule.monthDays, (QList<qint64>{15, 32}));
    EXPECT_EQ(rule.weekdays, (QList<qint64>{0, 6}));
    EXPECT_EQ(rule.series, (QStringList{"B", "C"}));
    // An interval beyond the limit counts as none.
    EXPECT_FALSE(taskWith({{"repeat", {{"days", 4000}}}}).repeat().days);
    // A bare "last" is not accepted in place of a list.
    EXPECT_FALSE(taskWith({{"repeat", {{"monthdays", "last"}}}}).repeat().monthDays);
}

TEST(Task, IsRecurringWithAnIntervalOrASeries) {
    EXPECT_TRUE(taskWith({{"repeat", {{"days", 1}}}}).isRecurring());
    EXPECT_TRUE(taskWith({{"repeat", {{"series", {"B"}}}}}).isRecurring());
    // Weekdays merely restrict a rule. Without an interval or a series there is nothing to repeat.
    EXPECT_FALSE(taskWith({{"repeat", {{"weekdays", {1}}}}}).isRecurring());
}

TEST(Task, WithRepeatRewritesTheKnownEntriesOnly) {
    const Task task = taskWith({{"repeat", {{"flavour", "x"}, {"days", 3}, {"series", {"B"}}}}});
    RepeatRule weekdaysOnly;
    weekdaysOnly.weekdays = QList<qint64>{5, 1, 1};
    // Interval and series disappear because the new rule has neither, so this replaces the known
    // entries and doesn't merge them. The unknown entry stays, and the weekdays 5, 1, 1 are
    // written as 1, 5.
    EXPECT_EQ(task.withRepeat(weekdaysOnly).fields()["repeat"],
              (Json{{"flavour", "x"}, {"weekdays", {1, 5}}}));
    // Without an interval, a basis that was left unset is not written.
    EXPECT_FALSE(
        taskWith(Json::object()).withRepeat(weekdaysOnly).fields()["repeat"].contains("after"));

    RepeatRule full;
    full.days = 30;
    full.after = RepeatAfter::completed;
    full.months = QList<qint64>{3};
    full.monthDays = QList<qint64>{32, 1};
    full.series = QStringList{"", "Next"};
    // The last day of the month is written as 32, not as the text "last", and the empty series
    // name is left out.
    EXPECT_EQ(taskWith(Json::object()).withRepeat(full).fields()["repeat"],
              (Json{{"days", 30},
                    {"after", "completed"},
                    {"months", {3}},
                    {"monthdays", {1, 32}},
                    {"series", {"Next"}}}));

    RepeatRule dueOnly;
    dueOnly.after = RepeatAfter::due;
    // An interval of zero is not written, yet the due basis is kept even when it stands alone.
    dueOnly.days = 0;
    EXPECT_EQ(taskWith(Json::object()).withRepeat(dueOnly).fields()["repeat"],
              (Json{{"after", "due"}}));
    // An empty rule takes the whole entry away instead of leaving an empty object behind.
    EXPECT_FALSE(
        taskWith({{"repeat", {{"days", 3}}}}).withRepeat(RepeatRule()).fields().contains("repeat"));
}

TEST(Task, SeriesAndIntervalEditsRemoveAnEmptiedRepeatMap) {
    const Task task = taskWith({{"repeat", {{"series", {"B"}}}}});
    // Removing the last entry of the rule must remove the rule too, or the map would keep an empty
    // object.
    EXPECT_FALSE(task.withSeries(QStringList()).fields().contains("repeat"));
    EXPECT_FALSE(
        taskWith({{"repeat", {{"days", 2}}}}).withRepeatDays().fields().contains("repeat"));
}

TEST(Task, CopyAsDropsLinksAndStateButKeepsTheRest) {
    // The last arguments are modified 99, completed 1234, priority 2.25, the fields, and the
    // deleted flag. The copy starts as a new open task, so it loses the first two and the flag but
    // keeps its priority.
    const Task task(5, "list-1", "Step", 99, 1234, 2.25,
                    {{"notes", "n"}, {"next", 6}, {"prev", 4}, {"repeat", {{"days", 2}}}}, true);
    const Task copy = task.copyAs(50);
    EXPECT_EQ(copy.created(), 50);
    EXPECT_EQ(copy.listId(), "list-1");
    EXPECT_EQ(copy.name(), "Step");
    EXPECT_EQ(copy.storedPriority(), 2.25);
    EXPECT_EQ(copy.modified(), std::nullopt);
    EXPECT_EQ(copy.completed(), std::nullopt);
    EXPECT_FALSE(copy.deleted());
    // The links name other tasks by id and belong to the source's place in its chain, so they are
    // not copied.
    EXPECT_EQ(copy.fields(), (Json{{"notes", "n"}, {"repeat", {{"days", 2}}}}));
}

TEST(Task, CompletionCanBeSetAndCleared) {
    const Task task = taskWith(Json::object()).withCompleted(42);
    EXPECT_EQ(task.completed(), 42);
    EXPECT_EQ(task.withCompleted(std::nullopt).completed(), std::nullopt);
    EXPECT_TRUE(task.withDeleted().deleted());
    EXPECT_EQ(task.withStoredPriority(std::nullopt).storedPriority(), std::nullopt);
}

TEST(TaskJson, WritesEveryMemberInOrder) {
    const Task task(1700000000000, "list-1", "Buy milk", std::nullopt, std::nullopt, std::nullopt,
                    {{"x", 1}});
    // Comparing the text pins the order of the members too. Missing times are written as null, but
    // a missing priority is written as 1.5.
    EXPECT_EQ(dumpJson(task.toJson()),
              R"({"listId":"list-1","created":1700000000000,"modified":null,"completed":null,)"
              R"("priority":1.5,"name":"Buy milk","fields":{"x":1},"deleted":false})");
    const Task stamped(1, "l", "n", 5, 6, 2.0, Json::object(), true);
    EXPECT_EQ(dumpJson(stamped.toJson()),
              R"({"listId":"l","created":1,"modified":5,"completed":6,"priority":2.0,"name":"n",)"
              R"("fields":{},"deleted":true})");
}

TEST(TaskJson, RoundTripsEverythingButAMissingPriority) {
    // Key b stands before a, and one entry is null: neither sorting the keys nor dropping nulls
    // would pass.
    const Task task(1700000000000, "list-1", "Buy milk", 12, 13, 0.75,
                    {{"z", {{"b", 1}, {"a", 2}}}, {"due", 5}, {"unknown", nullptr}}, false);
    EXPECT_EQ(Task::fromJson(task.toJson(), storedJson), task);
    EXPECT_EQ(dumpJson(Task::fromJson(parseJson(dumpJson(task.toJson())), storedJson).toJson()),
              dumpJson(task.toJson()));
    const Task unplaced(1, "l", "n");
    // The default was written as a plain number, so the way back can't tell it from a priority
    // that was set.
    EXPECT_EQ(Task::fromJson(unplaced.toJson(), storedJson).storedPriority(), 1.5);
}

TEST(TaskJson, NullsAndMissingOptionalMembersReadAsDefaults) {
    // The absent priority stays absent here. The 1.5 enters when a task is written, not when it is
    // read.
    const Task task = Task::fromJson({{"listId", "l"},
                                      {"created", 12.9},
                                      {"name", nullptr},
                                      {"fields", nullptr},
                                      {"deleted", nullptr}},
                                     answerJson);
    EXPECT_EQ(task.created(), 12);
    EXPECT_EQ(task.name(), "");
    EXPECT_EQ(task.fields(), Json::object());
    EXPECT_FALSE(task.deleted());
    EXPECT_EQ(task.modified(), std::nullopt);
    EXPECT_EQ(task.storedPriority(), std::nullopt);
}

TEST(TaskJson, WrongKindsFailWithATypeErrorNamingTheKey) {
    const Json valid = {{"listId", "l"}, {"created", 1}};
    // Each row spoils one member of an otherwise valid object. Null fails for the list id and the
    // creation time, which are required, although the name and fields accept it.
    const std::pair<const char*, Json> cases[] = {
        {"listId", nullptr},       {"listId", 5},       {"created", "1"},    {"created", nullptr},
        {"modified", "1"},         {"completed", true}, {"priority", "1.5"}, {"name", 5},
        {"fields", Json::array()}, {"deleted", "yes"},
    };
    for (const auto& [key, value] : cases) {
        Json json = valid;
        json[key] = value;
        try {
            Task::fromJson(json, answerJson);
            // Reached when nothing was thrown, so a value accepted by mistake fails the test.
            ADD_FAILURE() << "accepted " << json.dump();
        } catch (const TypeError& error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(key)))
                << qPrintable(error.message());
        }
    }
    EXPECT_THROW(Task::fromJson({{"created", 1}}, answerJson), TypeError);
    EXPECT_THROW(Task::fromJson(Json::array(), answerJson), TypeError);
}

class TaskInZoneTest : public ::testing::TestWithParam<const char*> {
protected:
    TimeZoneScope _zone{GetParam()};
};

QDateTime at(QDate day, QTime time = QTime(9, 0)) {
    return localDateTime(day, time);
}

TEST_P(TaskInZoneTest, WithDueStoresLocalNoonOfTheDay) {
    // Walking day by day from March to the end of November crosses the clock changes in both
    // halves of the year. Input at 23:30 would slip to another date if the day were taken in a
    // different zone.
    for (QDate day(2026, 3, 1); day < QDate(2026, 11, 30); day = day.addDays(1)) {
        const Task task = taskWith(Json::object()).withDue(at(day, QTime(23, 30)));
        const QDateTime due = fromMillis(*task.due());
        ASSERT_EQ(due.date(), day);
        ASSERT_EQ(due.time(), QTime(12, 0));
    }
    EXPECT_FALSE(taskWith({{"due", 5}}).withDue(std::nullopt).fields().contains("due"));
    // An invalid QDateTime clears the due day just as an empty optional does.
    EXPECT_FALSE(taskWith({{"due", 5}}).withDue(QDateTime()).fields().contains("due"));
}

struct PriorityCase {
    int dueInDays;  // none when below -1000
    int nowDays;
    double expected;
};

TEST_P(TaskInZoneTest, PriorityFollowsTheDueDayInTheNowWindow) {
    // A task d days late gets 1 / (d + 1.01). Inside the window the value grows evenly, 1 + days /
    // nowDays, and from the window's end on it is log2(days / nowDays + 1) + 1. With a window of 3
    // days, day 3 gives 2, day 9 gives log2(4) + 1 = 3 and day 21 gives 4. Both formulas meet at 2
    // where the window ends.
    const PriorityCase cases[] = {
        {-1, 1, 1 / 2.01},   {-10, 1, 1 / 11.01},
        {0, 1, 1.0},         {0, 7, 1.0},
        {6, 7, 1 + 6 / 7.0}, {1, 1, 2.0},
        {3, 3, 2.0},         {9, 3, 3.0},
        {21, 3, 4.0},        {2, 1, std::log(3.0) / std::log(2.0) + 1},
    };
    // Around the spring and autumn changes of every zone under test.
    const QDate days[] = {QDate(2026, 3, 7),  QDate(2026, 3, 28),  QDate(2026, 4, 4),
                          QDate(2026, 10, 3), QDate(2026, 10, 24), QDate(2026, 10, 31)};
    for (const QDate& today : days) {
        // Due days are stored as noon, so at 23:45 a task due today is almost twelve hours past
        // its stored time. It must still count as due today, with priority 1.0, and not as
        // overdue.
        const QDateTime now = at(today, QTime(23, 45));
        for (const PriorityCase& c : cases) {
            const Task task = taskWith(Json::object())
                                  .withDue(at(today.addDays(c.dueInDays)))
                                  .withNowDays(c.nowDays);
            EXPECT_NEAR(task.priorityAt(now), c.expected, 1e-12)
                << c.dueInDays << " " << qPrintable(today.toString(Qt::ISODate));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, TaskInZoneTest, ::testing::ValuesIn(kTestTimeZones));

TEST(TaskPriority, UndatedTasksUseTheirStoredPriority) {
    const QDateTime now = QDateTime::currentDateTime();
    EXPECT_EQ(Task(1, "l", "n").priorityAt(now), 1.5);
    // A stored 0 counts as not set and gives the default, while negative priorities are used as
    // they are.
    EXPECT_EQ(Task(1, "l", "n", std::nullopt, std::nullopt, 0.0).priorityAt(now), 1.5);
    EXPECT_EQ(Task(1, "l", "n", std::nullopt, std::nullopt, 3.25).priorityAt(now), 3.25);
    EXPECT_EQ(Task(1, "l", "n", std::nullopt, std::nullopt, -2.0).priorityAt(now), -2.0);
}

TEST(TaskPriority, ExtremeDueValuesStillGiveANumber) {
    const QDateTime now = QDateTime::currentDateTime();
    // These values overflow a careless day difference or don't fit a date, and 1e300 doesn't even
    // fit 64 bits. The exact result is left open, but NaN would have no natural place in an
    // ordering.
    for (const Json& due : {Json(std::numeric_limits<qint64>::max()),
                            Json(std::numeric_limits<qint64>::min()), Json(-1), Json(1e300)}) {
        const double priority = taskWith({{"due", due}}).priorityAt(now);
        EXPECT_FALSE(std::isnan(priority)) << due.dump();
    }
}

}  // namespace
}  // namespace velmora
