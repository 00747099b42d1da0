// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>

class QWidget;

namespace velmora {

/// Keeps a floating button in the bottom right corner of its page, `margin` from the edges, and
/// above a message bar of the window that would cover it (a narrow window). Follows the page's
/// size and the bars as they come and go; the page calls `place` when the button's text or
/// visibility changes.
class FloatingButtonPlace : public QObject {
    Q_OBJECT

public:
    /// `minimum`: the least size the button takes, beyond its own size hint.
    FloatingButtonPlace(QWidget* button, QWidget* page, int margin, QSize minimum = {});

    void place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _watchWindow();

    QWidget* _button;
    QWidget* _page;
    int _margin;
    QSize _minimum;
    QPointer<QWidget> _window;
};

}  // namespace velmora
