// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/widgets/wheel_pull.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace velmora {

// Adds up upward wheel turns made at the top of a scroll area and emits pulled once they reach
// kDistance, starting over after a pause of 600 ms.
WheelPull::WheelPull(QAbstractScrollArea* area) : QObject(area), _area(area) {
    _reset.setSingleShot(true);
    _reset.setInterval(600);
    connect(&_reset, &QTimer::timeout, this, [this] { _pull = 0; });
}

void WheelPull::take(const QWheelEvent& event) {
    const int delta = event.angleDelta().y();
    const QScrollBar* bar = _area->verticalScrollBar();
    if (delta <= 0 || bar->value() != bar->minimum()) {
        _pull = 0;
        return;
    }
    _pull += delta;
    // Restarts on each counted turn, so the pause is measured from the latest one.
    _reset.start();
    if (_pull >= kDistance) {
        _pull = 0;
        emit pulled();
    }
}

}  // namespace velmora
