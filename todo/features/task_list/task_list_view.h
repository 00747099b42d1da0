// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListView>
#include <QPixmap>
#include <QTimer>
#include <QUrl>
#include <optional>

#include "todo/features/task_list/row_part.h"

class QLabel;

namespace velmora {

class TaskRowDelegate;
class TaskRowsModel;
class WheelPull;

/// The reorderable row list of the task list ("task-list"): rows painted by `TaskRowDelegate`,
/// clicks reported by part, a drag that starts only from a row's handle, and room below the
/// last row for the floating button.
class TaskListView : public QListView {
    Q_OBJECT

public:
    /// Space kept below the last row, so the floating button never hides it.
    static constexpr int kBottomRoom = 88;

    explicit TaskListView(QWidget* parent = nullptr);

    void setRowsModel(TaskRowsModel* model);
    TaskRowsModel* rowsModel() const { return _model; }
    TaskRowDelegate* rowDelegate() const { return _delegate; }

    /// The rectangle, in viewport coordinates, of the painted part with this key ("check-" +
    /// created, "group-now", ...); the row is scrolled into view first. Empty when no row shown
    /// has the part.
    QRect partRect(const QString& key);

    /// Whether a row is being dragged.
    bool isDragging() const { return _drag.has_value() && _drag->moving; }

    /// Where a part of a row sits, in viewport coordinates, without scrolling; empty when the
    /// row does not show the part.
    QRect partRectAt(int row, RowPart part) const;
    /// Acts on a part of a row as a click on it does; for assistive tools.
    void activatePart(int row, RowPart part);
    /// A line shown under the last row ("empty-hint"), such as what to do on an empty list;
    /// hidden while empty.
    void setHint(const QString& text);
    QLabel* hint() const { return _hint; }

    /// Counts the resets of the rows, so that what was said about a row can be told stale.
    int rowsGeneration() const { return _rowsGeneration; }

signals:
    /// A click on a part of a row, or Space (check) and Enter (row) on the selected row.
    void partActivated(int row, RowPart part);
    void linkActivated(const QUrl& url);
    /// A dragged row was dropped; `to` is its place with the row taken out of the sequence.
    void dropped(int from, int to);
    /// The user pulled the list down past its top: sync now.
    void pulled();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void updateGeometries() override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    struct Press {
        int row;
        RowPart part;
        std::optional<QUrl> link;
    };
    struct Drag {
        int row;
        qint64 created;
        QPoint start;
        int grabOffset;  // from the row's top to the mouse
        bool moving = false;
        int gap = -1;  // the place between rows the row would drop at
        QPixmap image = {};
        QPoint mouse = {};
    };

    int _rowAt(const QPoint& pos) const;
    void _updateCursor(const QPoint& pos);
    void _beginMove();
    void _moveDrag(const QPoint& pos);
    void _endDrag();
    void _autoScroll();
    int _gapAt(const QPoint& pos) const;
    bool _validGap(int gap) const;
    void _activateCurrent(RowPart part);
    void _placeHint();

    TaskRowsModel* _model = nullptr;
    TaskRowDelegate* _delegate;
    int _rowsGeneration = 0;
    std::optional<Press> _press;
    std::optional<Drag> _drag;
    QTimer _scrollTimer;
    WheelPull* _wheelPull;
    QLabel* _hint = nullptr;
};

}  // namespace velmora
