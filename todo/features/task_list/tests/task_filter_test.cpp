// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "todo/features/task_list/task_filter.h"

namespace velmora {
namespace {

using Query = QList<QPair<QString, QString>>;

// Checks how a TaskFilter is written to and read from the location's query, and which tasks it
// lets through. The first suite sends each filter through toQuery() and fromQuery() and expects it
// back unless the case names another result. The other two tests feed fromQuery() loosely written
// tags and run filters over three sample tasks, where matches() and the function from matcher()
// must agree.
struct QueryCase {
    const char* name;
    TaskFilter filter;
    Query query;
    bool active;
    // The filter read back from the query, when it is not the filter itself.
    std::optional<TaskFilter> readBack = std::nullopt;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const QueryCase& c, std::ostream* out) {
    *out << c.name;
}

class TaskFilterQueryTest : public ::testing::TestWithParam<QueryCase> {};

TEST_P(TaskFilterQueryTest, WritesAndReadsTheLocationQuery) {
    const QueryCase& c = GetParam();
    // The query is a list of pairs, so order counts as well: the search comes before the tags.
    EXPECT_EQ(c.filter.toQuery(), c.query);
    EXPECT_EQ(c.filter.isActive(), c.active);
    EXPECT_EQ(TaskFilter::fromQuery(c.query), c.readBack.value_or(c.filter));
}

// A leading "!" marks tags to hide and commas separate them, so hiding work and home is written
// "!work,home". A hide flag without tags writes nothing; it is lost on the way, and the plain
// filter is read back.
INSTANTIATE_TEST_SUITE_P(
    Cases, TaskFilterQueryTest,
    ::testing::Values(
        QueryCase{"Empty", TaskFilter(), {}, false},
        QueryCase{"SearchKeepsBlanks", TaskFilter("  x", {}), {{"q", "  x"}}, true},
        QueryCase{"BlanksAloneAreASearch", TaskFilter(" ", {}), {{"q", " "}}, true},
        QueryCase{
            "HideFlagWithoutTagsIsNotCarried", TaskFilter("", {{}, true}), {}, false, TaskFilter()},
        QueryCase{
            "HiddenTags", TaskFilter("", {{"work", "home"}, true}), {{"tags", "!work,home"}}, true},
        QueryCase{"SearchAndTags",
                  TaskFilter("milk buy", {{"errands"}, false}),
                  {{"q", "milk buy"}, {"tags", "errands"}},
                  true},
        QueryCase{"NestedTags",
                  TaskFilter("", {{"home/garden", "untagged"}, false}),
                  {{"tags", "home/garden,untagged"}},
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TaskFilterTest, ReadsTagsFromTheLocationLeniently) {
    struct Case {
        Query query;
        TaskFilter expected;
    };
    // Tags are lower-cased, stripped of "#" and blanks, and kept once in the order first met:
    // "#errands, home ,errands" gives errands and home. The search text keeps its case, and
    // unknown keys such as "page" are skipped. A lone "!" does set the hide flag, though toQuery()
    // would not write such a filter.
    const Case cases[] = {
        {{{"tags", "!work,home"}}, TaskFilter("", {{"work", "home"}, true})},
        {{{"tags", "Work"}}, TaskFilter("", {{"work"}, false})},
        {{{"tags", "#errands, home ,errands"}}, TaskFilter("", {{"errands", "home"}, false})},
        {{{"tags", "!"}}, TaskFilter("", {{}, true})},
        {{{"tags", ""}, {"q", ""}}, TaskFilter()},
        {{{"page", "2"}, {"q", "Milk"}}, TaskFilter("Milk", {})},
    };
    for (const Case& c : cases) {
        // value(0) gives an empty pair for an empty query, so the failure message can be built for
        // any case.
        EXPECT_EQ(TaskFilter::fromQuery(c.query), c.expected)
            << c.query.value(0).second.toStdString();
    }
}

TEST(TaskFilterTest, MatchesSearchAndTagsTogether) {
    // The first task is tagged by "#milk" and the second by its "work:" prefix; the third has no
    // tag, which is what "untagged" selects.
    const Task milk(1, "l", "Buy #milk and bread");
    const Task call(2, "l", "work: call Anna");
    const Task plain(3, "l", "Water the plants");
    struct Case {
        TaskFilter filter;
        QList<bool> matches;  // milk, call, plain
    };
    // Search words match in any order and case, and search and tags must both hold. "a" occurs in
    // all three names, but only the third is untagged; "call" fits the second task and the tag
    // milk the first, so together they match none.
    const Case cases[] = {
        {TaskFilter(), {true, true, true}},
        {TaskFilter("BREAD buy", {}), {true, false, false}},
        {TaskFilter("", {{"milk", "work"}, false}), {true, true, false}},
        {TaskFilter("", {{"milk", "work"}, true}), {false, false, true}},
        {TaskFilter("a", {{"untagged"}, false}), {false, false, true}},
        {TaskFilter("call", {{"milk"}, false}), {false, false, false}},
    };
    for (const Case& c : cases) {
        // Made once per filter and used for all three tasks, so it must not carry anything over
        // from one task to the next.
        const auto matcher = c.filter.matcher();
        const QList<Task> tasks{milk, call, plain};
        for (qsizetype i = 0; i < tasks.size(); ++i) {
            EXPECT_EQ(c.filter.matches(tasks[i]), c.matches[i])
                << c.filter.searchText().toStdString() << " on " << tasks[i].name().toStdString();
            EXPECT_EQ(matcher(tasks[i]), c.matches[i]);
        }
    }
}

}  // namespace
}  // namespace velmora
