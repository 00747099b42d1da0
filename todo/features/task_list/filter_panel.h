// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QWidget>

#include "todo/features/task_list/task_filter.h"
#include "todo/features/tasks/tags.h"
#include "todo/features/tasks/task.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace velmora {

/// Where the user sets a list's filter: a search field and, when the tasks carry tags, the tags
/// with their counts. It keeps no filter of its own: every action hands a new filter to
/// `filterChanged`, and the screen hands it back through `setFilter`.
class FilterPanel : public QWidget {
    Q_OBJECT

public:
    /// Room left free at the foot of the column for the floating add button.
    static constexpr int footRoom = 88;

    explicit FilterPanel(QWidget* parent = nullptr);

    /// Shows `filter`, with the tags counted over all of the list's `tasks`.
    void setFilter(const TaskFilter& filter, const QList<Task>& tasks);

signals:
    void filterChanged(const TaskFilter& filter);

protected:
    void changeEvent(QEvent* event) override;
    /// The size of everything the panel shows, for a sheet that fits itself around it; the
    /// panel's own scroll area would give the size it measured first, before any tag was shown.
    QSize sizeHint() const override;

private:
    void _hand(const TaskFilter& filter);
    void _showTags(const QList<TagCount>& counts);
    void _tagToggled(const QString& tag, bool on);
    void _exclusionChosen(bool exclude);
    void _applyTheme();

    TaskFilter _filter;
    // The tasks and selection the counts were made for, to skip counting again.
    QList<Task> _countedTasks;
    QStringList _countedSelection;
    QList<TagCount> _counts;
    bool _counted = false;

    QWidget* _column;
    QLineEdit* _search;
    QWidget* _tagSection;
    QPushButton* _showTagged;
    QPushButton* _hideTagged;
    QButtonGroup* _exclusion;
    QVBoxLayout* _tagLines;
    QHash<QString, QCheckBox*> _tagBoxes;
    QPushButton* _clear;
};

}  // namespace velmora
