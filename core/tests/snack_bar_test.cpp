// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "core/tests/support/event_loop.h"
#include "core/widgets/snack_bar.h"

namespace velmora {
namespace {

// Checks the message bar that appears at the bottom of a window: its place and size, how a new
// message replaces it, how long it stays and what its action does. The fixture shows a real window
// with one child, and most tests ask for a bar through that child, although the bar must attach to
// the window. Removal is watched through guarded pointers, with the event loop running where time
// or queued work is involved.
class SnackBarTest : public ::testing::Test {
protected:
    SnackBarTest() {
        _window.resize(800, 600);
        _child = new QWidget(&_window);
        _window.show();
    }

    // Looks at direct children only, so a bar attached to the inner widget would not be counted.
    QList<SnackBar*> bars() const {
        return _window.findChildren<SnackBar*>(QString(), Qt::FindDirectChildrenOnly);
    }

    QWidget _window;
    // Owned by the window, which deletes it.
    QWidget* _child;
};

TEST_F(SnackBarTest, ShowsPlainTextAtTheBottomOfTheWindow) {
    SnackBar* bar = SnackBar::showMessage(_child, QStringLiteral("Moved to \"<b>Home</b>\""));
    EXPECT_EQ(bar->parentWidget(), &_window);
    EXPECT_EQ(bar->text(), QStringLiteral("Moved to \"<b>Home</b>\""));
    EXPECT_EQ(bar->findChild<QLabel*>()->textFormat(), Qt::PlainText);
    // QRect::bottom() is the last row inside the rectangle, one less than top plus height. A gap
    // of 16 pixels under the bar therefore gives 600 - 17 = 583.
    EXPECT_EQ(bar->geometry().bottom(), _window.height() - 17);
    EXPECT_LE(bar->width(), 640);
}

TEST_F(SnackBarTest, ANewMessageReplacesTheShownOne) {
    QPointer<SnackBar> first = SnackBar::showMessage(_child, QStringLiteral("one"));
    SnackBar* second = SnackBar::showMessage(&_window, QStringLiteral("two"));
    // No events have run since the second call, so the first bar must be deleted at once and not
    // merely scheduled for it.
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(bars(), QList<SnackBar*>{second});
}

TEST_F(SnackBarTest, GoesAwayAfterItsTime) {
    QPointer<SnackBar> bar = SnackBar::showMessage(_child, QStringLiteral("Changed 2 tasks"));
    // The bar has to be there still one second before its time is up, and gone at most two seconds
    // after it.
    EXPECT_FALSE(waitUntil([&] { return bar.isNull(); }, SnackBar::shownMs - 1000));
    EXPECT_TRUE(waitUntil([&] { return bar.isNull(); }, 3000));
}

TEST_F(SnackBarTest, FollowsTheWindowSize) {
    SnackBar* bar = SnackBar::showMessage(_child, QStringLiteral("Moved"));
    _window.resize(400, 300);
    // The move may come with a later event, so the test waits for the bar's new bottom row, 283.
    EXPECT_TRUE(waitUntil([&] { return bar->geometry().bottom() == 300 - 17; }));
    // Leaves 16 pixels free on each side, so at most 368 of the 400.
    EXPECT_LE(bar->width(), 400 - 32);
}

TEST_F(SnackBarTest, AnActionClosesTheBarAndMayShowTheNextMessage) {
    int runs = 0;
    QPointer<SnackBar> bar = SnackBar::showMessage(
        _child, QStringLiteral("Deleted \"Pay rent\""), QStringLiteral("Undo"), [&] {
            ++runs;
            // Runs while the click on the old bar is still being handled, so closing that bar must
            // not take this new one with it.
            SnackBar::showMessage(_child, QStringLiteral("Could not undo"));
        });
    QPushButton* undo = bar->actionButton();
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->objectName(), "snack-bar-action");
    EXPECT_EQ(undo->accessibleName(), "Undo");
    EXPECT_LE(bar->geometry().right(), _window.width());
    QTest::mouseClick(undo, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    // Only the new bar may be found on the window already, while the old object may live until the
    // event loop deletes it, as the last check allows.
    ASSERT_EQ(bars().size(), 1);
    EXPECT_EQ(bars().first()->text(), "Could not undo");
    EXPECT_TRUE(waitUntil([&] { return bar.isNull(); }));
}

TEST_F(SnackBarTest, ALongMessageWrapsBesideItsActionInANarrowWindow) {
    // With 16 pixels kept free on both sides, little width is left for this text next to a button,
    // so the label has to wrap and not run under it.
    _window.resize(420, 600);
    SnackBar* bar = SnackBar::showMessage(
        _child, QStringLiteral("Checked off “Pay the rent for the flat on the high street”"),
        QStringLiteral("Undo"), [] {});
    // Once the queued layout work is done too.
    QTest::qWait(50);
    auto* label = bar->findChild<QLabel*>();
    EXPECT_FALSE(label->geometry().intersects(bar->actionButton()->geometry()));
    EXPECT_GE(bar->geometry().left(), 16);
    EXPECT_LE(bar->geometry().right(), _window.width() - 16);
}

}  // namespace
}  // namespace velmora
