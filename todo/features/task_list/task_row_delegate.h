// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>
#include <QUrl>
#include <optional>

#include "todo/features/task_list/row_layout.h"
#include "todo/features/task_list/row_part.h"
#include "todo/features/task_list/row_style.h"

namespace velmora {

class TaskRowsModel;

/// Paints the rows of a `TaskRowsModel`, task rows and group headings, without a widget per
/// row, and tells which painted part lies under a point.
class TaskRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    /// A part under the mouse; `link` is set for a link in the name.
    struct Hit {
        RowPart part = RowPart::row;
        std::optional<QUrl> link;
    };

    explicit TaskRowDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    /// Takes up the view's palette and font; done by every paint, and needed before hit tests.
    void updateStyle(const QWidget& view) const { _style.update(view); }
    const RowStyle& style() const { return _style; }

    /// The part of row `row`, drawn in `rect`, under `pos`.
    Hit hitTest(const QRect& rect, const TaskRowsModel& model, int row, const QPoint& pos) const;
    /// Where a part of row `row`, drawn in `rect`, sits; empty when the row does not show it.
    QRect partRect(const QRect& rect, const TaskRowsModel& model, int row, RowPart part) const;
    /// The tooltip of a part (plain text), or empty for none.
    QString toolTipOf(const TaskRowsModel& model, int row, const Hit& hit) const;

    /// A row drawn faded, as the place a dragged row came from; -1 for none.
    void setFadedRow(int row) { _fadedRow = row; }

private:
    TaskRowLayout _taskLayout(const QRect& rect, const TaskRowsModel& model, int row,
                              std::optional<QString>* dateLine) const;
    void _paintTask(QPainter& painter, const QStyleOptionViewItem& option,
                    const TaskRowsModel& model, int row) const;

    mutable RowStyle _style;
    int _fadedRow = -1;
};

}  // namespace velmora
