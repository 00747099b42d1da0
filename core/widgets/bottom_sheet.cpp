// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/widgets/bottom_sheet.h"

#include <QAbstractButton>
#include <QCoroSignal>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <memory>

#include "core/theme/app_theme.h"

namespace velmora {

namespace {
constexpr int handleHeight = 24;
constexpr int handleWidth = 32;
// Room left above the sheet so the window's bar stays in sight.
constexpr int topGap = 56;
}  // namespace

BottomSheet::BottomSheet(QWidget* parent)
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint), _scroll(new QScrollArea(this)) {
    // A click outside closes the sheet and does nothing else.
    setAttribute(Qt::WA_NoMouseReplay);
    setBackgroundRole(QPalette::Base);
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->viewport()->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, handleHeight, 1, 0);
    layout->addWidget(_scroll);
}

void BottomSheet::setContent(QWidget* content) {
    _scroll->setWidget(content);
    // The scroll area paints its widget; the sheet's own colour should show through.
    content->setAutoFillBackground(false);
}

QWidget* BottomSheet::content() const {
    return _scroll->widget();
}

void BottomSheet::showEvent(QShowEvent* event) {
    _place();
    QDialog::showEvent(event);
}

void BottomSheet::_place() {
    const QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
    if (!window) {
        return;
    }
    const QRect area = window->geometry();
    const int width = std::min(maxWidth, area.width());
    int height = handleHeight;
    if (QWidget* content = _scroll->widget()) {
        const int inner = width - 2;
        height += content->hasHeightForWidth() ? content->heightForWidth(inner)
                                               : content->sizeHint().height();
    }
    const int least = std::min(160, area.height());
    const int most = std::max(least, area.height() - topGap);
    // Content that fits gets no scroll bar: the scroll area would otherwise judge it by its
    // preferred width, show a bar, and the narrower column would then wrap and not fit.
    _scroll->setVerticalScrollBarPolicy(height <= most ? Qt::ScrollBarAlwaysOff
                                                       : Qt::ScrollBarAlwaysOn);
    height = std::clamp(height, least, most);
    _placed = QPoint(area.left() + (area.width() - width) / 2, area.bottom() + 1 - height);
    setGeometry(QRect(_placed, QSize(width, height)));
}

void BottomSheet::paintEvent(QPaintEvent*) {
    const AppTheme theme = themeOf(palette());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), theme.surfaceContainer);
    painter.setPen(theme.outlineVariant);
    painter.drawLine(rect().topLeft(), rect().topRight());
    painter.drawLine(rect().topLeft(), rect().bottomLeft());
    painter.drawLine(rect().topRight(), rect().bottomRight());
    QColor handle = theme.onSurfaceVariant;
    handle.setAlphaF(0.4f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(handle);
    painter.drawRoundedRect(QRectF((width() - handleWidth) / 2.0, 10, handleWidth, 4), 2, 2);
}

bool BottomSheet::_onHandle(QPoint pos) const {
    return pos.y() < handleHeight;
}

void BottomSheet::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        _onHandle(event->position().toPoint())) {
        _dragFrom = int(event->globalPosition().y());
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void BottomSheet::mouseMoveEvent(QMouseEvent* event) {
    if (!_dragFrom) {
        QDialog::mouseMoveEvent(event);
        return;
    }
    const int down = std::max(0, int(event->globalPosition().y()) - *_dragFrom);
    move(_placed.x(), _placed.y() + down);
}

void BottomSheet::mouseReleaseEvent(QMouseEvent* event) {
    if (!_dragFrom) {
        QDialog::mouseReleaseEvent(event);
        return;
    }
    const int down = int(event->globalPosition().y()) - *std::exchange(_dragFrom, std::nullopt);
    // Pulled a third of the way down, or far enough on a tall sheet: let it go.
    if (down > std::min(height() / 3, 160)) {
        reject();
    } else {
        move(_placed);
    }
}

void BottomSheet::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // A dialog's default button would take Enter from wherever the focus is.
        if (auto* button = qobject_cast<QAbstractButton*>(focusWidget());
            button && button->isEnabled() && isAncestorOf(button)) {
            button->click();
        }
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QCoro::Task<int> openSheet(BottomSheet* sheet) {
    sheet->setAttribute(Qt::WA_DeleteOnClose, false);
    auto end = std::make_unique<detail::SheetEnd>();
    detail::SheetEnd* ending = end.get();
    QObject::connect(sheet, &QDialog::finished, ending, &detail::SheetEnd::ended);
    // Resumed only after the deletion is over, so the waiting code never sees a half-gone parent.
    QObject::connect(
        sheet, &QObject::destroyed, ending, [ending] { emit ending->ended(QDialog::Rejected); },
        Qt::QueuedConnection);
    QPointer<BottomSheet> guard(sheet);
    sheet->open();
    const int result = co_await qCoro(ending, &detail::SheetEnd::ended);
    if (guard) {
        guard->disconnect(ending);
        guard->deleteLater();
    }
    co_return result;
}

}  // namespace velmora
