// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/find_replace/find_replace_preview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "core/theme/app_theme.h"

namespace velmora {

namespace {

// Keeps the changes of each task with a tick per row, and draws a row as pairs of lines: the old
// text struck out, the new text below it. setEntries fills the model, and the delegate reads
// changes and ticks through item roles. A click or key press goes from the delegate's editorEvent
// to setData, which updates the tick and the running count and emits tickedChanged for the dialog.
// `_entries` and `_ticks` are parallel lists indexed by row and must keep the same length.
constexpr int kPadding = 8;
constexpr int kGap = 6;
constexpr int kCheckSpace = 32;

// One line per text: a line break in notes shows as a return sign.
QString oneLine(const QString& text) {
    QString line = text;
    line.replace(QLatin1Char('\n'), QStringLiteral(" \u21b5 "));
    return line;
}

// Goes through the role, so the delegate need not know the model's storage. A missing value gives
// an empty list.
QList<TextChange> changesOf(const QModelIndex& index) {
    return index.data(FindReplacePreviewModel::changesRole).value<QList<TextChange>>();
}

}  // namespace

QString previewAfterText(const QString& after) {
    // An empty result would otherwise look like a blank line, in the painted row and in the
    // tooltip.
    return after.isEmpty() ? QObject::tr("(removed)") : after;
}

void FindReplacePreviewModel::setEntries(QList<PreviewEntry> entries) {
    beginResetModel();
    _entries = std::move(entries);
    // Every entry starts ticked. Entries, ticks and count change together inside the reset, so no
    // view sees lists of unequal length.
    _ticks = QList<bool>(_entries.size(), true);
    _tickedCount = int(_entries.size());
    endResetModel();
    // Sent apart from the reset because the dialog's "Select all" box listens to this signal.
    emit tickedChanged();
}

int FindReplacePreviewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_entries.size());
}

QVariant FindReplacePreviewModel::data(const QModelIndex& index, int role) const {
    // Turns away indexes that are invalid, out of range, nested or from another model, so the row
    // can be used below without further checks.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const PreviewEntry& entry = _entries[index.row()];
    switch (role) {
        case Qt::CheckStateRole:
            return _ticks[index.row()] ? Qt::Checked : Qt::Unchecked;
        case changesRole:
            return QVariant::fromValue(entry.changes);
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
        case Qt::ToolTipRole: {
            // One line per change, at full length, since the painted row may cut it short: "milk →
            // bread", then "old note → (removed)".
            QStringList lines;
            for (const TextChange& change : entry.changes) {
                lines << change.before + QStringLiteral(" \u2192 ") +
                             previewAfterText(change.after);
            }
            return lines.join(QLatin1Char('\n'));
        }
        default:
            return {};
    }
}

bool FindReplacePreviewModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return false;
    }
    // Anything but fully checked, a partial state included, counts as unticked.
    const bool ticked = value.value<Qt::CheckState>() == Qt::Checked;
    // An unchanged tick must not reach the count below, or it would drift from the list. Of 5
    // ticked rows, unticking one gives 4, and unticking it again still gives 4.
    if (_ticks[index.row()] == ticked) {
        return true;
    }
    _ticks[index.row()] = ticked;
    _tickedCount += ticked ? 1 : -1;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    emit tickedChanged();
    return true;
}

Qt::ItemFlags FindReplacePreviewModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
           Qt::ItemNeverHasChildren;
}

QSet<qint64> FindReplacePreviewModel::ticked() const {
    QSet<qint64> ids;
    for (qsizetype i = 0; i < _entries.size(); ++i) {
        if (_ticks[i]) {
            // The ids form a set, so entries sharing a `created` value would merge into one.
            ids.insert(_entries[i].created);
        }
    }
    return ids;
}

void FindReplacePreviewModel::setAllTicked(bool ticked) {
    // Without rows there would be no valid first and last index to announce.
    if (_entries.isEmpty()) {
        return;
    }
    _ticks.fill(ticked);
    _tickedCount = ticked ? int(_entries.size()) : 0;
    emit dataChanged(index(0), index(int(_entries.size()) - 1), {Qt::CheckStateRole});
    emit tickedChanged();
}

void FindReplacePreviewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
    // The view uses one painter for many rows, so pen and font are put back at the end.
    painter->save();
    const QPalette& palette = option.palette;
    const AppTheme theme = themeOf(palette);
    if (option.state & QStyle::State_Selected) {
        painter->fillRect(option.rect, theme.secondaryContainer);
    }
    painter->setPen(theme.outlineVariant);
    painter->drawLine(option.rect.topLeft(), option.rect.topRight());

    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    QStyleOptionButton check;
    check.state =
        QStyle::State_Enabled |
        (index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked ? QStyle::State_On
                                                                               : QStyle::State_Off);
    if (option.state & QStyle::State_HasFocus) {
        check.state |= QStyle::State_HasFocus;
    }
    const int indicator = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget);
    const int lineHeight = option.fontMetrics.lineSpacing();
    // Centres the box in the space left of the text and on the first line, not on the whole row.
    // With a 16-pixel indicator and 20-pixel lines it sits 8 pixels in and 8 + 2 = 10 down.
    check.rect =
        QRect(option.rect.left() + (kCheckSpace - indicator) / 2,
              option.rect.top() + kPadding + (lineHeight - indicator) / 2, indicator, indicator);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &check, painter, widget);

    const int left = option.rect.left() + kCheckSpace;
    // `right()` is the last pixel inside the rectangle. A row 400 wide starting at 0 gives 399 -
    // 32 - 8 = 359 for the text.
    const int width = option.rect.right() - left - kPadding;
    QFont struck = option.font;
    struck.setStrikeOut(true);
    int y = option.rect.top() + kPadding;
    for (const TextChange& change : changesOf(index)) {
        painter->setFont(struck);
        painter->setPen(theme.onSurfaceVariant);
        painter->drawText(
            QRect(left, y, width, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
            option.fontMetrics.elidedText(oneLine(change.before), Qt::ElideRight, width));
        y += lineHeight;
        painter->setFont(option.font);
        // The "(removed)" note takes the muted colour of the old text, to set it apart from real
        // new text.
        painter->setPen(change.after.isEmpty() ? theme.onSurfaceVariant : theme.onSurface);
        painter->drawText(QRect(left, y, width, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(oneLine(previewAfterText(change.after)),
                                                        Qt::ElideRight, width));
        // These steps must add up to the height in sizeHint, or rows would overlap or leave holes.
        y += lineHeight + kGap;
    }
    painter->restore();
}

QSize FindReplacePreviewDelegate::sizeHint(const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    const int changes = int(changesOf(index).size());
    // Two lines per change and a gap only between changes. With 20-pixel lines, two changes need
    // 16 + 80 + 6 = 102; the max() keeps the gap from going negative when there are none.
    const int height = 2 * kPadding + changes * 2 * option.fontMetrics.lineSpacing() +
                       std::max(0, changes - 1) * kGap;
    return {kCheckSpace + 200, height};
}

bool FindReplacePreviewDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                             const QStyleOptionViewItem& option,
                                             const QModelIndex& index) {
    bool toggle = false;
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The whole row is the target, not only the box, and the tick changes on release rather
        // than on press.
        toggle =
            mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint());
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        toggle = key == Qt::Key_Space || key == Qt::Key_Select;
    }
    if (!toggle) {
        return false;
    }
    const bool ticked = index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
    // Writes through the model, so count and signals stay right. Its result tells the view whether
    // the event was handled.
    return model->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

}  // namespace velmora
