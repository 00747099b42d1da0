// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/tasks/tags.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Checks how tags are read from a task's name and notes, and how search, tag counts and the tag
// filter treat tasks. Tasks are built from text alone, so a tag exists only through what is
// written. A task without tags reports the word `untagged`, which is then counted and filtered
// like a real tag.
Task named(const QString& name, std::optional<QString> notes = std::nullopt) {
    return Task(1, "l", name).withNotes(notes);
}

struct TagCase {
    const char* name;
    // Null means the task has no notes.
    const char* notes;
    QStringList expected;
};

TEST(TagsOf, ReadsHashtagsAndLeadingLabels) {
    // Tags are lower-cased and listed once, and a nested tag brings its parents: `#bread/white`
    // gives `bread` and `bread/white`. A purely numeric part is no tag by itself, so `#2024/q1`
    // comes without `2024`. A leading label needs a space or the end of the text after its colon,
    // which is why `shop:groceries` has none. A comma touching the hashtag spoils it.
    const TagCase cases[] = {
        {"Buy #Milk and #bread/white", nullptr, {"milk", "bread", "bread/white"}},
        {"Call: dentist", nullptr, {"call"}},
        {"shop:groceries", nullptr, {"untagged"}},
        {"Plan trip", "#later", {"later"}},
        {"Plan trip", "idea: beach", {"idea"}},
        {"#123", nullptr, {"untagged"}},
        {"#home/garden/roses", nullptr, {"home", "home/garden", "home/garden/roses"}},
        {"#2024/q1", nullptr, {"2024/q1"}},
        {"#a//b", nullptr, {"a", "a/b"}},
        {"#work, later", nullptr, {"untagged"}},
        {"work: #work and #home", "home: #x", {"work", "home", "x"}},
        {"done:", nullptr, {"done"}},
        {"Tab\t#sep\u00A0#nbsp", nullptr, {"sep", "nbsp"}},
        {"#", nullptr, {"untagged"}},
        {"#caf\u00E9", nullptr, {"untagged"}},
    };
    for (const TagCase& c : cases) {
        const Task task =
            named(QString::fromUtf8(c.name),
                  c.notes ? std::optional<QString>(QString::fromUtf8(c.notes)) : std::nullopt);
        EXPECT_EQ(tagsOf(task), c.expected) << c.name;
    }
}

struct SearchCase {
    const char* name;
    const char* search;
    bool expected;
};

TEST(MatchesSearch, FindsSubstringsOrWholeWords) {
    // Either the whole search text occurs in the name, ignoring case, or each of its words is a
    // whole word there in any order. So `milk buy` matches and `mil bu` does not. Punctuation
    // inside a word is ignored, and a blank search matches.
    const SearchCase cases[] = {
        {"Buy #milk", "MILK", true},
        {"Buy #milk", "milk buy", true},
        {"Buy #milk", "mil bu", false},
        {"Go #errands", "errands", true},
        {"Done, then rest", "rest done", true},
        {"anything", "", true},
        {"Buy milk", "  ", true},
        {"Buy milk", "bread", false},
        {"x-ray scan", "xray", true},
    };
    for (const SearchCase& c : cases) {
        EXPECT_EQ(matchesSearch(named(QString::fromUtf8(c.name)), QString::fromUtf8(c.search)),
                  c.expected)
            << c.name << " / " << c.search;
    }
    // The notes are not searched, even for a tag.
    EXPECT_FALSE(matchesSearch(named("Buy milk", "#errands"), "errands"));
}

TEST(TagCounts, CountsOpenTasksAndListsSelectedTags) {
    const QList<Task> tasks = {named("a #home"),
                               named("b #home"),
                               named("c #work"),
                               named("d #work").withCompleted(5),
                               named("e #work").withDeleted(),
                               named("plain")};
    // Completed and deleted tasks don't count, which leaves `work` at 1. Higher counts come first,
    // and a selected tag stays listed at 0 so that it does not vanish from the choice.
    EXPECT_EQ(tagCounts(tasks, {"garden"}),
              (QList<TagCount>{{"home", 2}, {"untagged", 1}, {"work", 1}, {"garden", 0}}));
}

TEST(TagFilter, ParsesAndWritesItsTextForm) {
    // The leading `!` applies to the whole list, not just to the first tag.
    const TagFilter excluded = TagFilter::parse("!Work, home");
    EXPECT_EQ(excluded.tags, (QStringList{"work", "home"}));
    EXPECT_TRUE(excluded.exclude);
    EXPECT_EQ(TagFilter::parse("#errands").tags, QStringList{"errands"});
    EXPECT_TRUE(TagFilter::parse("").tags.isEmpty());
    EXPECT_EQ(TagFilter::parse("!b, a").toString(), "!b,a");
    EXPECT_EQ(TagFilter::parse("a a b").toString(), "a,b");
    // Text written by `toString` must parse back to an equal filter.
    EXPECT_EQ(TagFilter::parse(TagFilter::parse("!x/y,z").toString()), TagFilter::parse("!x/y,z"));
}

TEST(TagFilter, KeepsOrDropsTasksByTheirTags) {
    const TagFilter notHome = TagFilter::parse("!home");
    EXPECT_TRUE(notHome.matches(named("plain")));
    EXPECT_FALSE(notHome.matches(named("#home")));
    // Dropped because `#home/garden` also carries its parent `home`.
    EXPECT_FALSE(notHome.matches(named("#home/garden")));
    const TagFilter untagged = TagFilter::parse("untagged");
    EXPECT_TRUE(untagged.matches(named("plain")));
    EXPECT_FALSE(untagged.matches(named("#x")));
    // An empty filter lets tasks through; with several tags, as below, one match is enough.
    EXPECT_TRUE(TagFilter().matches(named("#x")));
    EXPECT_TRUE(TagFilter::parse("work,home").matches(named("#home")));
}

}  // namespace
}  // namespace velmora
