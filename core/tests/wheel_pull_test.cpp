// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/widgets/wheel_pull.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>

namespace velmora {
namespace {

// Checks how WheelPull turns upward notches at the top of a scroll area into pulls. Each test
// hands the events built here straight to `take`, without Qt's event delivery, and a signal spy
// counts what `pulled` emits.
QWheelEvent turn(int delta) {
    return QWheelEvent(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
}

class WheelPullTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* tall = new QLabel(QStringLiteral("rows"));
        tall->setFixedSize(200, 2000);
        area.setWidget(tall);
        area.resize(220, 300);
        area.show();
    }

    // The order matters: `pull` is built from `area` and the spy from `pull`, and they are
    // destroyed in reverse.
    QScrollArea area;
    WheelPull pull{&area};
    QSignalSpy pulls{&pull, &WheelPull::pulled};
};

TEST_F(WheelPullTest, ThreeNotchesUpAtTheTopMakeOnePull) {
    // Six notches at three per pull give two, which shows that counting restarts after a pull.
    for (int notch = 0; notch < 6; ++notch) {
        pull.take(turn(120));
    }
    EXPECT_EQ(pulls.size(), 2);
}

TEST_F(WheelPullTest, ATurnDownOrAPositionBelowTheTopStartsAgain) {
    pull.take(turn(120));
    pull.take(turn(120));
    pull.take(turn(-120));
    // The third notch up in total, but only the first since the turn down.
    pull.take(turn(120));
    EXPECT_TRUE(pulls.isEmpty()) << "a turn down forgets the partial pull";

    area.verticalScrollBar()->setValue(50);
    // One notch more than a pull needs at the top.
    for (int notch = 0; notch < 4; ++notch) {
        pull.take(turn(120));
    }
    EXPECT_TRUE(pulls.isEmpty()) << "turning up in the middle of the list only scrolls";
}

}  // namespace
}  // namespace velmora
