// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

class QAbstractScrollArea;
class QWheelEvent;

namespace velmora {

/// "Pull down to sync" for a mouse wheel: turns up past the top of a scroll area add up, and
/// three notches of them in a row (without a pause) make one pull.
class WheelPull : public QObject {
    Q_OBJECT

public:
    /// Three notches of a mouse wheel.
    static constexpr int kDistance = 360;

    explicit WheelPull(QAbstractScrollArea* area);

    /// Counts a wheel event the area received; emits `pulled` when it completes a pull.
    void take(const QWheelEvent& event);

signals:
    void pulled();

private:
    QAbstractScrollArea* _area;
    int _pull = 0;
    // A pause forgets a partial pull.
    QTimer _reset;
};

}  // namespace velmora
