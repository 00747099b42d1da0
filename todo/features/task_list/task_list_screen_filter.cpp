// SPDX-License-Identifier: GPL-3.0-or-later
// The filter of the task list screen: the side panel, the sheet of the narrow layout, the notice
// line, and the filter carried by the location's query.
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

#include "core/async/detach.h"
#include "core/router/paths.h"
#include "core/router/router.h"
#include "core/theme/app_theme.h"
#include "core/widgets/icons.h"
#include "todo/features/offline/todo_sync.h"
#include "todo/features/task_list/filter_panel.h"
#include "todo/features/task_list/filter_sheet.h"
#include "todo/features/task_list/task_list_screen.h"

namespace velmora {

namespace {

QString queryText(const QList<QPair<QString, QString>>& query) {
    return Location(QStringLiteral("/"), query).toString();
}

// The search icon with a dot in its corner while the filter hides tasks.
QIcon searchIcon(const AppTheme& theme, bool badge) {
    const QIcon plain = themedIcon(QStringLiteral("search"), theme.onSurfaceVariant);
    if (!badge) {
        return plain;
    }
    QPixmap pixmap = plain.pixmap(QSize(24, 24), 2.0);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.primary);
    painter.drawEllipse(QPointF(19.5, 4.5), 4, 4);
    painter.end();
    return QIcon(pixmap);
}

}  // namespace

void TaskListScreen::_setFilter(const TaskFilter& filter) {
    _filter = filter;
    refresh();
    const QString path = _routeListId ? paths::list(*_routeListId) : QStringLiteral("/");
    _router.replace(Location(path, filter.toQuery()).toString());
}

void TaskListScreen::routeChanged(const RouteMatch& match) {
    if (match.params.contains(QStringLiteral("listId"))) {
        _routeListId = match.params.value(QStringLiteral("listId"));
    }
    const QList<QPair<QString, QString>> query = match.location.query();
    const TaskFilter filter = TaskFilter::fromQuery(query);
    const QString text = queryText(filter.toQuery());
    // A location this screen wrote itself carries its own filter: nothing to do.
    const bool changed = text != queryText(_query) && text != queryText(_filter.toQuery());
    _query = query;
    if (changed) {
        QTimer::singleShot(0, this, [this, filter] {
            _filter = filter;
            refresh();
        });
    }
}

void TaskListScreen::_updateFilterViews(const QList<Task>& tasks) {
    const AppTheme theme = themeOf(palette());
    _filterButton->setIcon(searchIcon(theme, _filter.isActive()));
    _filterButton->setAccessibleDescription(_filter.isActive() ? tr("Some tasks are hidden")
                                                               : QString());
    if (auto* icon = _filterNotice->findChild<QLabel*>(QStringLiteral("filter-active-icon"))) {
        icon->setPixmap(
            themedIcon(QStringLiteral("filter"), theme.onSurfaceVariant, 18).pixmap(18, 18));
    }
    // The tag counts are worked out only for a panel that is shown.
    if (_wide) {
        _sidePanel->setFilter(_filter, tasks);
    }
    if (_sheet) {
        _sheet->panel()->setFilter(_filter, tasks);
    }
}

QCoro::Task<void> TaskListScreen::_openFilterSheet() {
    // A sheet that is closing may still be there: only a shown one stands in the way.
    if ((_sheet && _sheet->isVisible()) || !_sync || !_list) {
        co_return;
    }
    auto* sheet = new FilterSheet(this);
    _sheet = sheet;
    connect(sheet->panel(), &FilterPanel::filterChanged, this, &TaskListScreen::_setFilter);
    sheet->panel()->setFilter(_filter, _sync->tasksFor(_list->id()));
    co_await openSheet(sheet);
}

void TaskListScreen::_focusSearch() {
    if (_mode != Mode::page) {
        return;
    }
    if (!_wide) {
        detach(_openFilterSheet());
        return;
    }
    if (auto* search = _sidePanel->findChild<QLineEdit*>(QStringLiteral("filter-search"))) {
        search->setFocus(Qt::ShortcutFocusReason);
        search->selectAll();
    }
}

}  // namespace velmora
