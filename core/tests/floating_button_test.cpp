// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/widgets/floating_button.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "core/widgets/snack_bar.h"

namespace velmora {
namespace {

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
}

// A page in a window, as the router view holds one, with a button floating in its corner.
struct FloatingPage {
    QWidget window;
    QWidget* page = new QWidget(&window);
    QPushButton* button = new QPushButton(QStringLiteral("New list"), page);

    explicit FloatingPage(int width) {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
        new FloatingButtonPlace(button, page, 16, QSize(120, 48));
        window.resize(width, 720);
        window.show();
        settle();
    }

    QRect buttonInWindow() const { return {button->mapTo(&window, QPoint(0, 0)), button->size()}; }
};

TEST(FloatingButtonPlaceTest, SitsInTheCornerAndFollowsThePage) {
    FloatingPage page(600);
    EXPECT_EQ(page.buttonInWindow().bottomRight(), QPoint(600 - 16 - 1, 720 - 16 - 1));
    EXPECT_GE(page.button->width(), 120);
    page.window.resize(800, 500);
    settle();
    EXPECT_EQ(page.buttonInWindow().bottomRight(), QPoint(800 - 16 - 1, 500 - 16 - 1));
}

// A narrow window's message bar spans its bottom: the button rises above it and comes back.
TEST(FloatingButtonPlaceTest, RisesAboveAMessageBarThatWouldCoverIt) {
    for (const int width : {420, 1200}) {
        SCOPED_TRACE(width);
        FloatingPage page(width);
        const QRect alone = page.buttonInWindow();
        SnackBar* bar = SnackBar::showMessage(page.page, QStringLiteral("Deleted “Pay rent”"),
                                              QStringLiteral("Undo"), [] {});
        settle();
        EXPECT_FALSE(page.buttonInWindow().intersects(bar->geometry()));
        EXPECT_EQ(page.buttonInWindow() == alone, !alone.intersects(bar->geometry()));
        delete bar;
        settle();
        EXPECT_EQ(page.buttonInWindow(), alone);
    }
}

}  // namespace
}  // namespace velmora
