// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/widgets/enter_press_guard.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace velmora {
namespace {

// Sends Enter keys to a focused button, once in a plain widget and once in a dialog, and counts
// the clicks with the guard installed on the application object. focusedButton() builds and shows
// the button, and each test then connects the clicks to its own counter.
struct Pressed {
    QPushButton* button;
    int clicks = 0;
};

// A button in `holder` with focus, counting its clicks.
Pressed focusedButton(QWidget& holder, bool autoDefault) {
    auto* layout = new QVBoxLayout(&holder);
    Pressed pressed{new QPushButton(QStringLiteral("Continue"), &holder)};
    pressed.button->setAutoDefault(autoDefault);
    layout->addWidget(pressed.button);
    holder.show();
    pressed.button->setFocus();
    return pressed;
}

TEST(EnterPressGuardTest, EnterPressesAPagesFocusedButtonOnce) {
    EnterPressGuard::install(QCoreApplication::instance());
    // A second install must not make one key press click twice, which would bring the count below
    // to 4.
    EnterPressGuard::install(QCoreApplication::instance());
    QWidget page;
    Pressed pressed = focusedButton(page, false);
    QObject::connect(pressed.button, &QPushButton::clicked, [&] { ++pressed.clicks; });
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(pressed.button, key);
    }
    EXPECT_EQ(pressed.clicks, 2);
    // Neither Ctrl+Return nor Return on a disabled button may click, so the count has to stay at 2
    // after both.
    QTest::keyClick(pressed.button, Qt::Key_Return, Qt::ControlModifier);
    pressed.button->setEnabled(false);
    QTest::keyClick(pressed.button, Qt::Key_Return);
    EXPECT_EQ(pressed.clicks, 2);
}

// A dialog's buttons keep Qt's own rules: a button not auto default leaves Enter to the dialog.
TEST(EnterPressGuardTest, ADialogsButtonsKeepTheirOwnRules) {
    EnterPressGuard::install(QCoreApplication::instance());
    QDialog dialog;
    Pressed pressed = focusedButton(dialog, false);
    QObject::connect(pressed.button, &QPushButton::clicked, [&] { ++pressed.clicks; });
    QTest::keyClick(pressed.button, Qt::Key_Return);
    EXPECT_EQ(pressed.clicks, 0);
}

}  // namespace
}  // namespace velmora
