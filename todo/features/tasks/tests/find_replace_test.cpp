// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/tasks/find_replace.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "core/base/errors.h"

namespace velmora {
namespace {

// Checks findAndReplace through its result, which holds the changed tasks and the before-and-after
// texts, for literal and regular expression searches. One helper builds the request, and another
// runs it on a single task and falls back to the old name when no task changed, so a table can
// state either outcome as one expected name. The other tests cover emptied, overlong, completed
// and deleted tasks, and patterns that are invalid or too costly to match.
FindReplace request(const QString& find, const QString& replace, bool regex = false,
                    bool caseSensitive = true) {
    FindReplace r;
    r.find = find;
    r.replace = replace;
    r.regex = regex;
    r.caseSensitive = caseSensitive;
    return r;
}

QString replacedName(const QString& name, const FindReplace& r) {
    const FindReplaceResult result = findAndReplace({Task(1, "l", name)}, r);
    return result.tasks.isEmpty() ? name : result.tasks[0].name();
}

struct ReplaceCase {
    const char* name;
    FindReplace request;
    const char* expected;
};

TEST(FindAndReplace, ReplacesInNames) {
    // A reference takes as many digits as name an existing group: with one group "$12" is group 1
    // followed by "2", and with two groups "$21" is group 2 followed by "1". "$0" and "$7" name no
    // group and stay as text, while a group that took no part in the match gives nothing.
    const ReplaceCase cases[] = {
        {"Buy milk", request("milk", "oat milk"), "Buy oat milk"},
        {"Buy Milk", request("milk", "oat milk"), "Buy Milk"},
        {"Buy Milk", request("milk", "oat milk", false, false), "Buy oat milk"},
        {"a.b.c", request(".", "-"), "a-b-c"},
        {"abc", request(".", "-", true), "---"},
        {"call-home", request("(\\w+)-home", "$1 at home", true), "call at home"},
        {"call-home", request("(\\w+)-home", "$$1", true), "$1"},
        {"hi there", request("hi|there", "$&!", true), "hi! there!"},
        {"call-home", request("(\\w+)-home", "$12", true), "call2"},
        {"call-home", request("(\\w+)-home", "$0$7", true), "$0$7"},
        {"call-home", request("(\\w+)-(h)ome", "$21", true), "h1"},
        {"call-home", request("(\\w+)-home", "$1", false), "call-home"},
        {"cost 5", request("5", "$1 $&", false), "cost $1 $&"},
        {"a b", request("(x)?b", "[$1]", true), "a []"},
        {"dollar", request("dollar", "$", true), "$"},
    };
    for (const ReplaceCase& c : cases) {
        EXPECT_EQ(replacedName(QString::fromUtf8(c.name), c.request), QString::fromUtf8(c.expected))
            << c.name << " " << qPrintable(c.request.find);
    }
}

TEST(FindAndReplace, NeverBlanksANameButRemovesEmptiedNotes) {
    const Task task = Task(1, "l", "milk").withNotes("milk");
    // Both texts would become empty. The name is kept and reports no change, while the notes lose
    // their key in the field map instead of storing "".
    const FindReplaceResult result = findAndReplace({task}, request("milk", ""));
    ASSERT_EQ(result.tasks.size(), 1);
    EXPECT_EQ(result.tasks[0].name(), "milk");
    EXPECT_FALSE(result.tasks[0].fields().contains("notes"));
    EXPECT_EQ(result.changes, (QList<TextChange>{{"", "milk"}}));
}

TEST(FindAndReplace, ChangesNamesNotesAndSeriesInOrder) {
    const Task task =
        Task(1, "l", "Milk run", std::nullopt, std::nullopt, std::nullopt,
             {{"notes", "get milk"}, {"repeat", {{"series", {"milk", "bread", "milk shake"}}}}});
    const FindReplaceResult result = findAndReplace({task}, request("milk", "", false, false));
    ASSERT_EQ(result.tasks.size(), 1);
    // The emptied "milk" entry is dropped from the series but still reported below as a change to
    // "". The space before "shake" stays, as results are not trimmed.
    EXPECT_EQ(result.tasks[0].repeat().series, (QStringList{"bread", " shake"}));
    EXPECT_EQ(
        result.changes,
        (QList<TextChange>{
            {" run", "Milk run"}, {"get ", "get milk"}, {"", "milk"}, {" shake", "milk shake"}}));
}

TEST(FindAndReplace, CutsToTheLengthLimits) {
    const Task task = Task(1, "l", QString(200, 'a')).withNotes(QString(1000, 'a'));
    // Doubling gives 400 and 2000 characters, which are cut to 256 and 1024. The reported change
    // holds the cut text too.
    const FindReplaceResult result = findAndReplace({task}, request("a", "bb"));
    ASSERT_EQ(result.tasks.size(), 1);
    EXPECT_EQ(result.tasks[0].name(), QString(256, 'b'));
    EXPECT_EQ(result.tasks[0].notes(), QString(1024, 'b'));
    EXPECT_EQ(result.changes[0].after.size(), 256);
}

TEST(FindAndReplace, SkipsCompletedUnlessAskedAndDeletedAlways) {
    const QList<Task> tasks = {Task(1, "l", "milk").withCompleted(5),
                               Task(2, "l", "milk").withDeleted(), Task(3, "l", "bread")};
    FindReplace r = request("milk", "oat");
    EXPECT_TRUE(findAndReplace(tasks, r).tasks.isEmpty());
    r.includeCompleted = true;
    const FindReplaceResult result = findAndReplace(tasks, r);
    ASSERT_EQ(result.tasks.size(), 1);
    EXPECT_EQ(result.tasks[0].created(), 1);
    // An empty search text matches nothing, rather than matching between all characters.
    EXPECT_TRUE(findAndReplace(tasks, request("", "x")).tasks.isEmpty());
}

TEST(FindAndReplace, AnInvalidPatternFailsWithTheEnginesMessage) {
    try {
        findAndReplace({Task(1, "l", "x")}, request("(unclosed", "y", true));
        ADD_FAILURE() << "accepted an unclosed parenthesis";
    } catch (const FormatException& error) {
        EXPECT_EQ(error.message(), "missing closing parenthesis");
    }
    // A leading (*LIMIT_MATCH=...) is valid PCRE2 syntax that sets the match limit from inside the
    // pattern, and pattern() rejects it. Without regex the same kind of text is literal, so an
    // unclosed parenthesis is fine.
    EXPECT_THROW(request("(*LIMIT_MATCH=99999999)a", "b", true).pattern(), FormatException);
    EXPECT_NO_THROW(request("(unclosed", "y", false).pattern());
}

TEST(FindAndReplace, CatastrophicBacktrackingGivesUpInsteadOfHanging) {
    // The final "!" makes "$" fail after each way of splitting 1000 letters between the nested
    // repeats, so the work grows exponentially. Giving up counts as no match and leaves the task
    // unchanged.
    const Task task = Task(1, "l", "x").withNotes(QString(1000, 'a') + "!");
    QElapsedTimer timer;
    timer.start();
    const FindReplaceResult result = findAndReplace({task}, request("(a+)+$", "x", true));
    EXPECT_TRUE(result.tasks.isEmpty());
    EXPECT_LT(timer.elapsed(), 5000);
}

}  // namespace
}  // namespace velmora
