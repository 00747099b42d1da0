// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_list/task_filter.h"

#include <utility>

namespace velmora {

namespace {
// Combines a search text and a tag filter into one test for tasks, and converts the pair to and
// from a location's query. These keys are shared by toQuery and fromQuery, so changing one alters
// both directions alike, but queries written with the old key lose that part of the filter.
const QString searchKey = QStringLiteral("q");
const QString tagsKey = QStringLiteral("tags");
}  // namespace

TaskFilter::TaskFilter(QString searchText, TagFilter tags)
    : _searchText(std::move(searchText)), _tags(std::move(tags)) {}

bool TaskFilter::isActive() const {
    // The text is not trimmed, so a search of spaces alone counts as active.
    return !_searchText.isEmpty() || !_tags.tags.isEmpty();
}

bool TaskFilter::matches(const Task& task) const {
    return matchesSearch(task, _searchText) && _tags.matches(task);
}

std::function<bool(const Task&)> TaskFilter::matcher() const {
    // Both filters are captured by value, so the function stays usable after this object has
    // changed or gone.
    return [search = SearchQuery(_searchText), tags = _tags](const Task& task) {
        return search.matches(task) && tags.matches(task);
    };
}

QList<QPair<QString, QString>> TaskFilter::toQuery() const {
    QList<QPair<QString, QString>> query;
    if (!_searchText.isEmpty()) {
        query.append({searchKey, _searchText});
    }
    if (!_tags.tags.isEmpty()) {
        query.append({tagsKey, _tags.toString()});
    }
    return query;
}

TaskFilter TaskFilter::fromQuery(const QList<QPair<QString, QString>>& query) {
    QString search;
    QString tags;
    // Unknown keys are skipped, a repeated key takes its last value, and a missing one leaves that
    // part of the filter empty.
    for (const auto& [key, value] : query) {
        if (key == searchKey) {
            search = value;
        } else if (key == tagsKey) {
            tags = value;
        }
    }
    return TaskFilter(search, TagFilter::parse(tags));
}

}  // namespace velmora
