// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

#include "todo/features/tasks/task.h"

namespace velmora {

// Tags are written in the text: a whole word such as #errands in the name or notes, or a leading
// label such as "work:" at the very start of either. Nested tags use "/" (#home/garden is also
// home); a task without tags carries the pseudo-tag "untagged".

/// The task's tags, in the order found; {"untagged"} when it has none.
QStringList tagsOf(const Task& task);

/// A search text read once, to be matched against many tasks.
class SearchQuery {
public:
    explicit SearchQuery(const QString& text);
    /// Whether the task's name holds the text, or every word of it as a whole word.
    bool matches(const Task& task) const;

private:
    QString _text;
    QStringList _words;
};

/// Whether the task's name matches the search text (see `SearchQuery`).
bool matchesSearch(const Task& task, const QString& text);

/// One entry of the filter panel's tag list.
struct TagCount {
    QString tag;
    int count;
    bool operator==(const TagCount&) const = default;
};

/// The tags of the open, live tasks with their counts, the selected tags always listed;
/// highest count first, equal counts by tag text.
QList<TagCount> tagCounts(const QList<Task>& tasks, const QStringList& selected);

/// The tag filter of a list page and its text form ("!work,home").
struct TagFilter {
    /// The tags asked for, without repeats; empty means no tag filter.
    QStringList tags;
    /// true: keep the tasks that have none of the tags; false: those that have at least one.
    bool exclude = false;

    static TagFilter parse(const QString& text);
    QString toString() const;
    bool matches(const Task& task) const;
    bool operator==(const TagFilter&) const = default;
};

}  // namespace velmora
