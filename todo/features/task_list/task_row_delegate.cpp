// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_list/task_row_delegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <QToolTip>

#include "core/theme/app_style.h"
#include "todo/features/task_list/group_heading_painter.h"
#include "todo/features/task_list/name_links.h"
#include "todo/features/task_list/task_rows_model.h"

namespace velmora {

namespace {

// Paints task rows and group headings directly with the view's painter, and answers from the same
// layouts which part lies under a point and where a part sits. Painting, hit testing and part
// rectangles each work the layout out anew from the row's rectangle, the model's rows and the
// shared `_style`, so they agree as long as all three match. `_style` has to hold the view's
// palette and font first: painting, size hints and tooltips refresh it, while `hitTest` and
// `partRect` count on their caller having done so.
void drawCentered(QPainter& painter, const QRect& area, const QPixmap& pixmap) {
    const QSizeF size = pixmap.deviceIndependentSize();
    painter.drawPixmap(QPointF(area.center().x() + 1 - size.width() / 2,
                               area.center().y() + 1 - size.height() / 2),
                       pixmap);
}

// Draws a box of fixed size in the middle of `area`, which may be larger so that it is easier to
// click. The tick's points are fractions of the box size, so they follow a change of
// `RowStyle::kCheckBox`.
void drawCheckBox(QPainter& painter, const QRect& area, const AppTheme& theme, bool checked,
                  bool enabled) {
    const int size = RowStyle::kCheckBox;
    // `QRect::center()` rounds down: an area from 0 with width 48 ends at 47 and gives (0 + 47) /
    // 2 = 23. The added 1 makes that 24, the true middle.
    const QRectF box(area.center().x() + 1 - size / 2.0, area.center().y() + 1 - size / 2.0, size,
                     size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (!enabled) {
        // Multiplied into the present opacity, not set in its place, so a disabled box in a faded
        // row stays faded: 0.35 * 0.38 gives about 0.13.
        painter.setOpacity(painter.opacity() * 0.38);
    }
    if (checked) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.primary);
        painter.drawRoundedRect(box, 3, 3);
        QPainterPath mark;
        mark.moveTo(box.left() + size * 0.22, box.top() + size * 0.52);
        mark.lineTo(box.left() + size * 0.42, box.top() + size * 0.72);
        mark.lineTo(box.left() + size * 0.78, box.top() + size * 0.30);
        painter.setPen(QPen(theme.onPrimary, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(mark);
    } else {
        painter.setPen(QPen(theme.onSurfaceVariant, 2));
        painter.setBrush(Qt::NoBrush);
        // A pen 2 wide reaches 1 to each side of its path. Moving the path in by 1 puts the outer
        // edge on `box`, so the empty box is as large as the filled one; radius 2 plus that 1 also
        // matches the filled corner of 3.
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 2, 2);
    }
    painter.restore();
}

// Null for an invalid index or one from another kind of model, such as a proxy. Callers must check
// it before use.
const TaskRowsModel* rowsModel(const QModelIndex& index) {
    return qobject_cast<const TaskRowsModel*>(index.model());
}

}  // namespace

TaskRowDelegate::TaskRowDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// Headings and task rows share one height, so the index is not looked at. The style is refreshed
// before the height is read, and 320 stands in while the option has no width yet.
QSize TaskRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    if (option.widget) {
        _style.update(*option.widget);
    }
    return QSize(option.rect.width() > 0 ? option.rect.width() : 320, _style.rowHeight());
}

void TaskRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const TaskRowsModel* model = rowsModel(index);
    if (!model) {
        return;
    }
    if (option.widget) {
        _style.update(*option.widget);
    }
    const int row = index.row();
    painter->save();
    // Set before either kind of row is painted, so it covers background, text and icons alike; the
    // `restore` at the end keeps it from leaking into the next row.
    if (row == _fadedRow) {
        painter->setOpacity(0.35);
    }
    const bool selected = option.state & QStyle::State_Selected;
    const bool hovered = option.state & QStyle::State_MouseOver;
    const TaskRows& rows = model->rows();
    if (rows.isHeading(row)) {
        const TaskGroup group = rows.group(row);
        paintGroupHeading(*painter, _style, option.rect,
                          {group, rows.count(row), rows.isExpanded(group), model->hasAdd(row),
                           selected, hovered});
    } else {
        _paintTask(*painter, option, *model, row);
    }
    // The current row of a focused list: where Space and Enter act.
    if (option.state & QStyle::State_HasFocus) {
        // A heading's rectangle includes a gap at its top, which the ring leaves out so that it
        // surrounds only the heading itself.
        const QRect ring = rows.isHeading(row)
                               ? option.rect.adjusted(0, RowStyle::kHeadingGap, 0, 0)
                               : option.rect;
        drawFocusRing(*painter, QRectF(ring).adjusted(2, 1, -2, -1), option.palette);
    }
    painter->restore();
}

// `row` must be a task row: the task pointer is null for a heading and is followed here unchecked.
// The date line is handed back through `dateLine`, which must not be null, so that painting can
// reuse the text the layout was made for.
TaskRowLayout TaskRowDelegate::_taskLayout(const QRect& rect, const TaskRowsModel& model, int row,
                                           std::optional<QString>* dateLine) const {
    const Task& task = *model.rows().task(row);
    *dateLine = dateLineOf(task, model.rows().today());
    // The first star reaches the caller's optional and the second its string; a null pointer tells
    // the layout that there is no date line.
    return layoutTaskRow(rect, _style, *dateLine ? &**dateLine : nullptr, task.hasNotes(),
                         task.isRecurring(), model.hasHandle(row));
}

// Fills the background first, since all else is drawn over it. Selection wins over hover, so a
// selected row does not change colour under the mouse. As in `_taskLayout`, `row` must be a task
// row.
void TaskRowDelegate::_paintTask(QPainter& painter, const QStyleOptionViewItem& option,
                                 const TaskRowsModel& model, int row) const {
    const AppTheme& theme = _style.theme();
    const Task& task = *model.rows().task(row);
    if (option.state & QStyle::State_Selected) {
        painter.fillRect(option.rect, theme.secondaryContainer);
    } else if (option.state & QStyle::State_MouseOver) {
        QColor hover = theme.onSurface;
        hover.setAlphaF(0.05f);
        painter.fillRect(option.rect, hover);
    }
    std::optional<QString> dateLine;
    const TaskRowLayout layout = _taskLayout(option.rect, model, row, &dateLine);
    drawCheckBox(painter, layout.check, theme, task.isCompleted(), model.canToggle(row));
    painter.setFont(_style.nameFont());
    drawName(painter, layout.name, _style.nameMetrics(), task.name(), linkPiecesOf(task.name()),
             task.isCompleted() ? theme.onSurfaceVariant : theme.onSurface, theme.primary);
    if (dateLine) {
        painter.setFont(_style.dateFont());
        painter.setPen(isOverdue(task, model.rows().today()) ? theme.error
                                                             : theme.onSurfaceVariant);
        painter.drawText(
            layout.when, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            _style.dateMetrics().elidedText(*dateLine, Qt::ElideRight, layout.when.width()));
    }
    // An empty rectangle is how the layout says that a part is not shown; the icons below follow
    // the same rule.
    if (!layout.notes.isEmpty()) {
        drawCentered(painter, layout.notes,
                     _style.icon("sticky_note", theme.onSurfaceVariant, RowStyle::kRowIcon));
    }
    if (!layout.repeat.isEmpty()) {
        drawCentered(painter, layout.repeat,
                     _style.icon("repeat", theme.onSurfaceVariant, RowStyle::kRowIcon));
    }
    if (!layout.drag.isEmpty()) {
        drawCentered(painter, layout.drag,
                     _style.icon("drag_handle", theme.onSurfaceVariant, RowStyle::kHeadingIcon));
    }
}

// Tests the small parts first and the links last, and falls back to the row itself, so each point
// gets an answer. A check box counts as hit even when the rows are not writable: whether it may be
// toggled is for the caller to ask through `canToggle`.
TaskRowDelegate::Hit TaskRowDelegate::hitTest(const QRect& rect, const TaskRowsModel& model,
                                              int row, const QPoint& pos) const {
    if (model.rows().isHeading(row)) {
        const QString count = QString::number(model.rows().count(row));
        const HeadingLayout layout = layoutHeading(rect, _style, count);
        // The heading layout is not told whether the row has an add button, so `hasAdd` must be
        // asked as well; otherwise a click on the bare spot would count as add.
        return {model.hasAdd(row) && layout.add.contains(pos) ? RowPart::add : RowPart::row, {}};
    }
    std::optional<QString> dateLine;
    const TaskRowLayout layout = _taskLayout(rect, model, row, &dateLine);
    for (const auto& [part, area] :
         {std::pair{RowPart::check, layout.check}, std::pair{RowPart::notes, layout.notes},
          std::pair{RowPart::repeat, layout.repeat}, std::pair{RowPart::drag, layout.drag},
          std::pair{RowPart::when, layout.when}}) {
        if (!area.isEmpty() && area.contains(pos)) {
            return {part, {}};
        }
    }
    const QList<TextPiece> pieces = linkPiecesOf(model.rows().task(row)->name());
    if (!pieces.isEmpty()) {
        // Only text within a link counts as one; the rest of the name belongs to the row.
        if (auto link = linkAt(layout.name, _style.nameMetrics(), pieces, pos)) {
            return {RowPart::link, std::move(link)};
        }
    }
    return {RowPart::row, {}};
}

// `hasPart` filters first, so the switches below deal only with parts this kind of row can have.
// For a heading, the row part is its band and not the whole of `rect`.
QRect TaskRowDelegate::partRect(const QRect& rect, const TaskRowsModel& model, int row,
                                RowPart part) const {
    if (!model.hasPart(row, part)) {
        return {};
    }
    if (model.rows().isHeading(row)) {
        const QString count = QString::number(model.rows().count(row));
        const HeadingLayout layout = layoutHeading(rect, _style, count);
        switch (part) {
            case RowPart::count:
                return layout.count;
            case RowPart::add:
                return layout.add;
            default:
                return layout.band;
        }
    }
    std::optional<QString> dateLine;
    const TaskRowLayout layout = _taskLayout(rect, model, row, &dateLine);
    switch (part) {
        case RowPart::check:
            return layout.check;
        case RowPart::when:
            return layout.when;
        case RowPart::notes:
            return layout.notes;
        case RowPart::repeat:
            return layout.repeat;
        case RowPart::drag:
            return layout.drag;
        case RowPart::link:
            // The area of the whole name, not of a single link in it. `hasPart` accepts this part
            // for names without links too.
            return layout.name;
        default:
            return rect;
    }
}

// Parts without a case here, such as the check box and the date line, have no tooltip. The row
// part has one only on headings, where it names what a click would do.
QString TaskRowDelegate::toolTipOf(const TaskRowsModel& model, int row, const Hit& hit) const {
    const TaskRows& rows = model.rows();
    switch (hit.part) {
        case RowPart::notes:
            return tr("Notes");
        case RowPart::repeat:
            return tr("Repeats");
        case RowPart::drag:
            return tr("Drag to reorder");
        case RowPart::add:
            return addActionName(rows.group(row));
        case RowPart::link:
            return hit.link ? hit.link->toString() : QString();
        case RowPart::row:
            return rows.isHeading(row) ? expandActionName(rows.isExpanded(rows.group(row)))
                                       : QString();
        default:
            return {};
    }
}

// Chains `hitTest`, `toolTipOf` and `partRect`, so the tooltip belongs to one part and goes away
// when the mouse leaves that part's rectangle. Other events and foreign models go to the base
// class.
bool TaskRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                const QStyleOptionViewItem& option, const QModelIndex& index) {
    const TaskRowsModel* model = rowsModel(index);
    if (!model || event->type() != QEvent::ToolTip) {
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    // The hit test below measures with the style, so it must be current even if the view's font
    // changed since the last paint.
    _style.update(*view);
    const Hit hit = hitTest(option.rect, *model, index.row(), event->pos());
    const QString text = toolTipOf(*model, index.row(), hit);
    if (text.isEmpty()) {
        // Hides a tooltip still open from a neighbouring part. Returning true marks the event as
        // handled.
        QToolTip::hideText();
        return true;
    }
    // Links come from user text: never read a tooltip as markup.
    QToolTip::showText(event->globalPos(), Qt::convertFromPlainText(text), view,
                       partRect(option.rect, *model, index.row(), hit.part));
    return true;
}

}  // namespace velmora
