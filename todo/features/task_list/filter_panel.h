#pragma once

#include <QList>
#include <QWidget>

#include "todo/features/task_list/task_filter.h"
#include "todo/features/tasks/task.h"

namespace velmora {

/// Where the user sets a list's filter: a search field and, when the tasks carry tags, the tags
/// with their counts. It keeps no filter of its own: every action hands a new filter to
/// `filterChanged`, and the screen hands it back through `setFilter`.
class FilterPanel : public QWidget {
    Q_OBJECT

public:
    explicit FilterPanel(QWidget* parent = nullptr);

    /// Shows `filter`, with the tags counted over all of the list's `tasks`.
    void setFilter(const TaskFilter& filter, const QList<Task>& tasks);

signals:
    void filterChanged(const TaskFilter& filter);
};

}  // namespace velmora
