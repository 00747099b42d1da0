// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>

namespace velmora {

/// An on/off switch drawn as a track with a knob. A click does not flip it by itself: the owner
/// hears `clicked` and sets the state it decides on (for example after asking for permission).
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT

public:
    explicit ToggleSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override {}
    bool hitButton(const QPoint& pos) const override;
};

}  // namespace velmora
