// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/widgets/wheel_focus_guard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <functional>

namespace velmora {
namespace {

// One notch of the wheel over the middle of `widget`, towards the end.
void wheelDown(QWidget* widget) {
    // Local coordinates of the centre; the event also needs them in global coordinates.
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    // The pixel delta stays null and the angle delta carries the turn in eighths of a degree: 120
    // is one standard notch of 15 degrees, and a negative y turns towards the end.
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Delivered synchronously, so a test can check the result on the next line without running the
    // event loop.
    QApplication::sendEvent(widget, &event);
}

// One case of the parameterised tests. `value` reads the control as text, which lets the same
// assertions compare three unrelated widget types.
struct Control {
    const char* label;
    std::function<QWidget*(QWidget*)> make;
    std::function<QString(QWidget*)> value;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `Control`. A failing case is then reported by its label.
void PrintTo(const Control& c, std::ostream* out) {
    *out << c.label;
}

class WheelFocusGuardTest : public ::testing::TestWithParam<Control> {
protected:
    void SetUp() override {
        // Runs before the control is made, and again for each test, with the same application
        // object.
        WheelFocusGuard::install(QCoreApplication::instance());
        _scroll.resize(300, 200);
        auto* content = new QWidget();
        auto* column = new QVBoxLayout(content);
        // A second widget that can take focus, so a test can keep focus away from the control.
        _elsewhere = new QPushButton(QStringLiteral("Elsewhere"), content);
        column->addWidget(_elsewhere);
        _control = GetParam().make(content);
        column->addWidget(_control);
        // Makes the content far taller than the 200-pixel window. Without it the scroll bar would
        // have no range and could not move from 0.
        column->addSpacing(1000);
        // The scroll area takes ownership of the content and, through it, of the button and the
        // control. The layout has to be in place before this call.
        _scroll.setWidget(content);
        _scroll.show();
        // Keyboard focus only takes effect in an active window, so the tests can't start before
        // this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&_scroll));
    }

    QScrollArea _scroll;
    QPushButton* _elsewhere = nullptr;
    QWidget* _control = nullptr;
};

TEST_P(WheelFocusGuardTest, WithoutFocusTheWheelScrollsPastTheControl) {
    _elsewhere->setFocus();
    const QString before = GetParam().value(_control);
    // Combo boxes and spin boxes start with Qt::WheelFocus, under which a turn of the wheel itself
    // gives focus; the guard has to have lowered that.
    EXPECT_EQ(_control->focusPolicy(), Qt::StrongFocus);
    wheelDown(_control);
    EXPECT_EQ(GetParam().value(_control), before);
    EXPECT_GT(_scroll.verticalScrollBar()->value(), 0);
    EXPECT_TRUE(_elsewhere->hasFocus());
}

TEST_P(WheelFocusGuardTest, WithFocusTheWheelChangesTheValue) {
    _control->setFocus();
    const QString before = GetParam().value(_control);
    wheelDown(_control);
    // The spin box goes from 5 to 4, for example, and the combo box from One to Two.
    EXPECT_NE(GetParam().value(_control), before);
    EXPECT_EQ(_scroll.verticalScrollBar()->value(), 0);
}

// The last argument names each case after its label, so labels must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Controls, WheelFocusGuardTest,
    ::testing::Values(Control{"DropDown",
                              [](QWidget* parent) {
                                  auto* box = new QComboBox(parent);
                                  // The first item added becomes current, which leaves an item
                                  // below it for the wheel to reach.
                                  box->addItems({QStringLiteral("One"), QStringLiteral("Two")});
                                  return box;
                              },
                              [](QWidget* w) { return static_cast<QComboBox*>(w)->currentText(); }},
                      Control{"SpinBox",
                              [](QWidget* parent) {
                                  auto* box = new QSpinBox(parent);
                                  // Off the minimum of 0, where a turn down would change nothing.
                                  box->setValue(5);
                                  return box;
                              },
                              [](QWidget* w) { return static_cast<QSpinBox*>(w)->text(); }},
                      Control{"TimePicker",
                              [](QWidget* parent) { return new QTimeEdit(QTime(9, 30), parent); },
                              [](QWidget* w) { return static_cast<QTimeEdit*>(w)->text(); }}),
    [](const ::testing::TestParamInfo<Control>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace velmora
