// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_list/task_list_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "core/widgets/wheel_pull.h"
#include "todo/features/task_list/task_drop.h"
#include "todo/features/task_list/task_list_accessible.h"
#include "todo/features/task_list/task_row_delegate.h"
#include "todo/features/task_list/task_rows_model.h"

namespace velmora {

namespace {

// Height in pixels of the strips at the top and bottom of the viewport in which a dragged row
// makes the list scroll.
constexpr int kScrollMargin = 32;

}  // namespace

TaskListView::TaskListView(QWidget* parent)
    : QListView(parent), _delegate(new TaskRowDelegate(this)) {
    installTaskListAccessibility();
    setObjectName(QStringLiteral("task-list"));
    setItemDelegate(_delegate);
    // Lets Qt measure one row and use that size for all, so every row must have the same height.
    // The scroll range in updateGeometries counts on this too.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt's own drag and drop and its automatic scrolling are off: the mouse handlers move rows
    // themselves, and _autoScroll moves the view meanwhile.
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setAutoScroll(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // Delivers mouse moves with no button held, which _updateCursor needs to change the cursor
    // over the parts of a row.
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    // Rows sit on the window's surface, so the tinted heading bands stand out in both themes.
    viewport()->setBackgroundRole(QPalette::Window);
    _scrollTimer.setInterval(30);
    connect(&_scrollTimer, &QTimer::timeout, this, &TaskListView::_autoScroll);
    _wheelPull = new WheelPull(this);
    connect(_wheelPull, &WheelPull::pulled, this, &TaskListView::pulled);
    _hint = new QLabel(viewport());
    _hint->setObjectName(QStringLiteral("empty-hint"));
    _hint->setTextFormat(Qt::PlainText);
    _hint->setWordWrap(true);
    _hint->setAlignment(Qt::AlignCenter);
    _hint->setForegroundRole(QPalette::PlaceholderText);
    _hint->hide();
}

// An empty text hides the hint. Visibility is set before placing, because _placeHint leaves a
// hidden label where it is.
void TaskListView::setHint(const QString& text) {
    _hint->setText(text);
    _hint->setAccessibleName(text);
    // Assistive tools see the list's rows, not the label painted under them: the list itself
    // says what to do while it is empty.
    setAccessibleDescription(text);
    _hint->setVisible(!text.isEmpty());
    _placeHint();
}

void TaskListView::_placeHint() {
    if (!_hint || _hint->isHidden() || !_model) {
        return;
    }
    const int width = viewport()->width() - 32;
    const int rows = _model->rowCount();
    // Rectangles here are in viewport coordinates, so the hint follows the rows as they scroll. If
    // the last row ends at pixel 199, the hint starts at 216; with no rows it starts at 16.
    const int below = rows > 0 ? visualRect(_model->index(rows - 1)).bottom() + 1 : 0;
    _hint->setGeometry(16, below + 16, std::max(0, width), _hint->heightForWidth(width));
}

void TaskListView::setRowsModel(TaskRowsModel* model) {
    _model = model;
    setModel(model);
    ++_rowsGeneration;
    // Connected after setModel, so the view's own reset handling runs first and this handler sees
    // the new rows.
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        ++_rowsGeneration;
        if (!_drag) {
            return;
        }
        // The rows changed under the drag: follow the dragged task, or give up when it is gone.
        const auto row = _model->rows().taskRow(_drag->created);
        if (!row || !_model->hasHandle(int(*row))) {
            _endDrag();
            return;
        }
        // The row is found again by the task's created value, since its number may have changed.
        // It is faded only once the drag has really begun; -1 fades none.
        _drag->row = int(*row);
        _delegate->setFadedRow(_drag->moving ? _drag->row : -1);
    });
}

// Scrolls the row into view before measuring, unlike partRectAt. The result is in viewport
// coordinates, and empty when the key cannot be parsed or no row has it.
QRect TaskListView::partRect(const QString& key) {
    const auto parsed = parsePartKey(key);
    const auto row = _model ? _model->rowOfKey(key) : std::nullopt;
    if (!parsed || !row) {
        return {};
    }
    // Qt puts off laying out items after a change. Without this call, the row could be measured at
    // its old place.
    executeDelayedItemsLayout();
    const QModelIndex index = _model->index(*row);
    scrollTo(index);
    _delegate->updateStyle(*this);
    return _delegate->partRect(visualRect(index), *_model, *row, parsed->part);
}

// Leaves the scroll position alone, so the rectangle may lie outside the visible part of the
// viewport.
QRect TaskListView::partRectAt(int row, RowPart part) const {
    if (!_model || row < 0 || row >= _model->rowCount()) {
        return {};
    }
    _delegate->updateStyle(*this);
    return _delegate->partRect(visualRect(_model->index(row)), *_model, row, part);
}

// Sends the same signal as a click, without any mouse event, but only for a part that the row
// really has.
void TaskListView::activatePart(int row, RowPart part) {
    if (_model && row >= 0 && row < _model->rowCount() && _model->hasPart(row, part)) {
        emit partActivated(row, part);
    }
}

int TaskListView::_rowAt(const QPoint& pos) const {
    const QModelIndex index = indexAt(pos);
    return index.isValid() ? index.row() : -1;
}

// Does not call the base class. A press only makes the row current and remembers what was hit: a
// handle starts a possible drag, anything else waits for the release.
void TaskListView::mousePressEvent(QMouseEvent* event) {
    _press.reset();
    if (event->button() != Qt::LeftButton || !_model) {
        event->accept();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = event->position().toPoint();
    const int row = _rowAt(pos);
    if (row < 0) {
        return;
    }
    const QModelIndex index = _model->index(row);
    setCurrentIndex(index);
    _delegate->updateStyle(*this);
    const auto hit = _delegate->hitTest(visualRect(index), *_model, row, pos);
    if (hit.part == RowPart::drag) {
        // Keeps the distance from the row's top to the pointer: a press at 130 on a row starting
        // at 120 gives 10. The row's picture is later drawn that much above the pointer, so it
        // does not jump.
        _drag =
            Drag{row, _model->rows().task(row)->created(), pos, pos.y() - visualRect(index).top()};
        return;
    }
    _press = Press{row, hit.part, hit.link};
}

void TaskListView::mouseDoubleClickEvent(QMouseEvent* event) {
    // A second click is one more click, never an item's edit or activation.
    mousePressEvent(event);
}

void TaskListView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (_drag && (event->buttons() & Qt::LeftButton)) {
        // A press on a handle becomes a drag only after the platform's usual drag distance. A
        // smaller shake moves nothing.
        if (!_drag->moving &&
            (pos - _drag->start).manhattanLength() >= QApplication::startDragDistance()) {
            _beginMove();
        }
        if (_drag->moving) {
            _moveDrag(pos);
        }
        return;
    }
    _updateCursor(pos);
}

void TaskListView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint pos = event->position().toPoint();
    if (_drag) {
        // The values are copied out and the drag ended before the signal goes out, because the
        // receiver may change the rows, and the reset handler must not find a drag that is already
        // over.
        const bool moved = _drag->moving;
        const int from = _drag->row;
        const int gap = _drag->gap;
        _endDrag();
        if (moved && gap >= 0) {
            // Gap n lies above row n. Taking the row out shifts later gaps up by one: from row 2,
            // gap 5 gives row 4 and gap 1 gives row 1, while gaps 2 and 3 both give row 2, its old
            // place.
            emit dropped(from, gap > from ? gap - 1 : gap);
        }
        return;
    }
    if (!_press || !_model) {
        return;
    }
    const Press press = *_press;
    _press.reset();
    const int row = _rowAt(pos);
    if (row != press.row) {
        return;
    }
    _delegate->updateStyle(*this);
    const auto hit = _delegate->hitTest(visualRect(_model->index(row)), *_model, row, pos);
    // A click counts only if press and release hit the same row, part and link, so sliding off
    // before letting go cancels it.
    if (hit.part != press.part || hit.link != press.link) {
        return;
    }
    if (hit.link) {
        emit linkActivated(*hit.link);
    } else {
        emit partActivated(row, hit.part);
    }
}

// Handles the keys that belong to the list and ignores the rest, so that they reach the parent
// widgets. Escape is taken only while a drag is on.
void TaskListView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            if (_drag) {
                _endDrag();
                return;
            }
            break;
        case Qt::Key_Space:
            _activateCurrent(RowPart::check);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            _activateCurrent(RowPart::row);
            return;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            // Together with Ctrl, Alt or Meta these keys are left to the page; otherwise the base
            // class moves the current row.
            if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
                break;
            }
            QListView::keyPressEvent(event);
            return;
        default:
            break;
    }
    // Letters are not a search through the rows here: they go on to the page.
    event->ignore();
}

void TaskListView::_activateCurrent(RowPart part) {
    const QModelIndex index = currentIndex();
    if (!index.isValid() || !_model) {
        return;
    }
    const int row = index.row();
    // On a heading both Space and Enter count as the row itself, which folds or unfolds the group.
    // Whether the task may be changed is left to the receiver.
    emit partActivated(row, _model->rows().isHeading(row) ? RowPart::row : part);
}

void TaskListView::wheelEvent(QWheelEvent* event) {
    _wheelPull->take(*event);
    QListView::wheelEvent(event);
}

void TaskListView::leaveEvent(QEvent* event) {
    viewport()->unsetCursor();
    QListView::leaveEvent(event);
}

void TaskListView::updateGeometries() {
    if (_model) {
        // Room below the last row, so the floating button never covers it. It goes into the
        // contents the base class sizes its scroll bar by: setting the range afterwards fought
        // the base class, showing and hiding the bar without end when the rows nearly fill the
        // view.
        const int content = int(_model->rowCount()) * _delegate->style().rowHeight();
        resizeContents(contentsSize().width(), content + kBottomRoom);
    }
    QListView::updateGeometries();
    if (_model) {
        // Set after the base class has run, since that sets a step of its own. One step scrolls
        // half a row.
        verticalScrollBar()->setSingleStep(_delegate->style().rowHeight() / 2);
    }
    _placeHint();
}

void TaskListView::startDrag(Qt::DropActions) {
    // Rows move only through their handles (see mouseMoveEvent).
}

// Shows what a click at this point would do. A check box that cannot be toggled keeps the plain
// arrow, and so does empty space.
void TaskListView::_updateCursor(const QPoint& pos) {
    const int row = _rowAt(pos);
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (row >= 0 && _model) {
        _delegate->updateStyle(*this);
        const auto hit = _delegate->hitTest(visualRect(_model->index(row)), *_model, row, pos);
        switch (hit.part) {
            case RowPart::drag:
                shape = Qt::OpenHandCursor;
                break;
            case RowPart::check:
                shape = _model->canToggle(row) ? Qt::PointingHandCursor : Qt::ArrowCursor;
                break;
            case RowPart::link:
            case RowPart::notes:
            case RowPart::repeat:
            case RowPart::add:
            case RowPart::when:
                shape = Qt::PointingHandCursor;
                break;
            default:
                break;
        }
    }
    // Compared first, because this runs on every mouse move and the shape seldom changes.
    if (viewport()->cursor().shape() != shape) {
        viewport()->setCursor(shape);
    }
}

// Turns the remembered press into a visible drag, so _drag must be set. The row is painted into a
// picture before it is faded in the list, which keeps the picture at full strength.
void TaskListView::_beginMove() {
    Drag& drag = *_drag;
    drag.moving = true;
    const QModelIndex index = _model->index(drag.row);
    const QRect rect = visualRect(index);
    const qreal ratio = devicePixelRatioF();
    // The picture is made in device pixels to stay sharp: a row of 360 by 48 on a screen with
    // ratio 2 needs 720 by 96.
    drag.image = QPixmap(rect.size() * ratio);
    drag.image.setDevicePixelRatio(ratio);
    drag.image.fill(palette().color(QPalette::Window));
    {
        QPainter painter(&drag.image);
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.rect = QRect(QPoint(0, 0), rect.size());
        option.state |= QStyle::State_Selected;
        _delegate->paint(&painter, option, index);
    }
    _delegate->setFadedRow(drag.row);
    viewport()->setCursor(Qt::ClosedHandCursor);
    _scrollTimer.start();
}

// Also called by _autoScroll with an unchanged pointer position, because scrolling brings another
// gap under a pointer that stands still.
void TaskListView::_moveDrag(const QPoint& pos) {
    _drag->mouse = pos;
    _drag->gap = _gapAt(pos);
    viewport()->update();
}

// The one way out of a drag, whether dropped, cancelled or lost with its task. It sends no signal;
// a drop is announced by the release handler.
void TaskListView::_endDrag() {
    _scrollTimer.stop();
    _delegate->setFadedRow(-1);
    _drag.reset();
    viewport()->unsetCursor();
    viewport()->update();
}

void TaskListView::_autoScroll() {
    if (!_drag || !_drag->moving) {
        return;
    }
    const int y = _drag->mouse.y();
    const int height = viewport()->height();
    int step = 0;
    if (y < kScrollMargin) {
        // The further into the strip, the faster: at y 12 the step is -(32 - 12) / 2 - 2 = -12
        // pixels per tick. In a viewport 600 high, y 580 gives 12 / 2 + 2 = 8.
        step = -(kScrollMargin - y) / 2 - 2;
    } else if (y > height - kScrollMargin) {
        step = (y - height + kScrollMargin) / 2 + 2;
    }
    if (step != 0) {
        verticalScrollBar()->setValue(verticalScrollBar()->value() + step);
        _moveDrag(_drag->mouse);
    }
}

// Finds the gap nearest the pointer, from 0 above the first row to the row count below the last.
// The upper half of row 3 gives 3, its lower half 4.
int TaskListView::_gapAt(const QPoint& pos) const {
    const int rows = _model ? _model->rowCount() : 0;
    if (rows == 0) {
        return 0;
    }
    // Looks near the left edge whatever the pointer's x, so a drag that strays sideways still
    // finds its row.
    const QModelIndex index = indexAt(QPoint(1, pos.y()));
    if (!index.isValid()) {
        return pos.y() < visualRect(_model->index(0)).top() ? 0 : rows;
    }
    const QRect rect = visualRect(index);
    return index.row() + (pos.y() >= rect.center().y() ? 1 : 0);
}

// Uses the same conversion from gap to row as the release handler, so the line is drawn for the
// place the drop would report. Needs a running drag and a model.
bool TaskListView::_validGap(int gap) const {
    const int from = _drag->row;
    return dropTarget(_model->rows(), from, gap > from ? gap - 1 : gap).has_value();
}

// The base class paints the rows first, then come the drop line and the dragged picture on top.
// Over a gap that allows no drop the line is left out, but the picture still follows the pointer.
void TaskListView::paintEvent(QPaintEvent* event) {
    QListView::paintEvent(event);
    if (!_drag || !_drag->moving || !_model) {
        return;
    }
    QPainter painter(viewport());
    const QPalette& colors = palette();
    if (_drag->gap >= 0 && _validGap(_drag->gap)) {
        const int rows = _model->rowCount();
        // The gap after the last row has no row below it to measure, so the lower edge of the last
        // row is used.
        const int y = _drag->gap < rows ? visualRect(_model->index(_drag->gap)).top()
                                        : visualRect(_model->index(rows - 1)).bottom() + 1;
        painter.fillRect(QRect(8, y - 1, viewport()->width() - 16, 3),
                         colors.color(QPalette::Highlight));
    }
    const QPoint topLeft(0, _drag->mouse.y() - _drag->grabOffset);
    painter.setOpacity(0.92);
    painter.drawPixmap(topLeft, _drag->image);
    painter.setOpacity(1);
    painter.setPen(colors.color(QPalette::Mid));
    // An outline drawn with a thin pen reaches one pixel past its rectangle on the right and
    // bottom, hence the smaller size.
    painter.drawRect(
        QRect(topLeft, _drag->image.deviceIndependentSize().toSize()).adjusted(0, 0, -1, -1));
}

}  // namespace velmora
