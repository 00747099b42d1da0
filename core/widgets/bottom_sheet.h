// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QDialog>
#include <optional>

class QScrollArea;

namespace velmora {

/// A modal sheet rising from the bottom of its parent's window, at most `maxWidth` wide, with
/// its content in a scrolling column. A click outside it, Escape, or dragging it down by its
/// handle dismisses it. Enter presses the focused button, never another one.
class BottomSheet : public QDialog {
    Q_OBJECT

public:
    static constexpr int maxWidth = 640;

    explicit BottomSheet(QWidget* parent);

    /// Puts `content` into the sheet's scrolling column.
    void setContent(QWidget* content);
    QWidget* content() const;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void _place();
    bool _onHandle(QPoint pos) const;

    QScrollArea* _scroll;
    QPoint _placed;
    // Global vertical position where a drag of the handle began.
    std::optional<int> _dragFrom;
};

/// Opens the sheet (no nested event loop) and gives its result code once it is closed, or
/// QDialog::Rejected when it is deleted first; the sheet is deleted afterwards.
QCoro::Task<int> openSheet(BottomSheet* sheet);

namespace detail {
/// Carries the end of a sheet to the coroutine waiting for it, also when the sheet is deleted.
class SheetEnd : public QObject {
    Q_OBJECT

signals:
    void ended(int result);
};
}  // namespace detail

}  // namespace velmora
