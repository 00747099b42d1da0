// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

#include "todo/features/tasks/tags.h"
#include "todo/features/tasks/task.h"

namespace velmora {

/// The filter of a task list page: a search text, kept as typed, and a tag filter.
class TaskFilter {
public:
    TaskFilter() = default;
    TaskFilter(QString searchText, TagFilter tags);

    const QString& searchText() const { return _searchText; }
    const TagFilter& tags() const { return _tags; }

    /// Whether the filter hides anything: a search text or at least one tag.
    bool isActive() const;
    bool matches(const Task& task) const;
    /// The same test as `matches`, with the search text read once for many tasks.
    std::function<bool(const Task&)> matcher() const;

    /// The location's query: "q" when searching, "tags" when tags are chosen.
    QList<QPair<QString, QString>> toQuery() const;
    static TaskFilter fromQuery(const QList<QPair<QString, QString>>& query);

    bool operator==(const TaskFilter&) const = default;

private:
    QString _searchText;
    TagFilter _tags;
};

}  // namespace velmora
