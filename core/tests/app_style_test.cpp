// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/theme/app_style.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/tests/support/screenshots.h"
#include "core/theme/app_style_sheet.h"
#include "core/theme/app_theme.h"

namespace velmora {
namespace {

TEST(ContrastRatioTest, FollowsTheWcagFormula) {
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(Qt::white, Qt::black), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
    EXPECT_NEAR(contrastRatio(QColor(0x1E, 0x8E, 0x3E), QColor(0x1E, 0x8E, 0x3E)), 1.0, 1e-9);
}

// Non-text contrast (WCAG 2.1, 1.4.11): every part of an indicator that tells its state stands
// out by at least 3:1 from what it is drawn on, in the light and the dark theme.
TEST(AppStyleTest, IndicatorColoursContrastWithTheirBackgroundsInBothThemes) {
    for (const Brightness brightness : {Brightness::Light, Brightness::Dark}) {
        const QPalette palette = buildAppTheme(brightness).palette();
        const IndicatorColors colors = indicatorColors(palette);
        const struct {
            const char* what;
            QColor color;
            QColor background;
        } cases[] = {
            {"border on the window", colors.border, palette.color(QPalette::Window)},
            {"border on the field", colors.border, colors.background},
            {"border on a base", colors.border, palette.color(QPalette::Base)},
            {"checked box on the window", colors.fill, palette.color(QPalette::Window)},
            {"checked box on a base", colors.fill, palette.color(QPalette::Base)},
            {"tick on the checked box", colors.mark, colors.fill},
        };
        for (const auto& c : cases) {
            EXPECT_GE(contrastRatio(c.color, c.background), 3.0)
                << c.what << (brightness == Brightness::Dark ? " (dark)" : " (light)");
        }
    }
}

// The style really draws the indicators in those colours: an unchecked check box and radio
// button on the dark theme show a border that stands out from the window.
TEST(AppStyleTest, UncheckedIndicatorsShowTheirBorderOnTheDarkTheme) {
    AppStyle style;
    const QPalette palette = buildAppTheme(Brightness::Dark).palette();
    const QColor window = palette.color(QPalette::Window);
    QCheckBox check(QStringLiteral("Only on certain days"));
    QRadioButton radio(QStringLiteral("Days after due date"));
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(&check), static_cast<QAbstractButton*>(&radio)}) {
        button->setStyle(&style);
        button->setPalette(palette);
        button->setAutoFillBackground(true);
        button->resize(button->sizeHint());
        const QImage image = button->grab().toImage();
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect indicator = style.subElementRect(
            button == &check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator,
            &option, button);
        double best = 1;
        for (int y = indicator.top(); y <= indicator.bottom(); ++y) {
            for (int x = indicator.left(); x <= indicator.right(); ++x) {
                best = std::max(best, contrastRatio(image.pixelColor(x, y), window));
            }
        }
        EXPECT_GE(best, 3.0) << button->text().toStdString();
    }
}

// Pixels of `widget` as shown that are close to `colour`.
int pixelsNear(QWidget* widget, const QColor& colour) {
    const QImage image = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const int distance = std::abs(pixel.red() - colour.red()) +
                                 std::abs(pixel.green() - colour.green()) +
                                 std::abs(pixel.blue() - colour.blue());
            count += distance < 48 ? 1 : 0;
        }
    }
    return count;
}

// Tabbing shows where the keyboard is: the push button and the tool button (the bar's menu
// button is one) that Tab reaches get a ring in the theme's primary colour, in both themes.
TEST(AppStyleTest, TabbingToAButtonShowsARingInThePrimaryColour) {
    testing::inEachTheme([](const QString& name) {
        const AppTheme theme =
            buildAppTheme(name == QLatin1String("dark") ? Brightness::Dark : Brightness::Light);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* first = new QPushButton(QStringLiteral("First"), &window);
        auto* menu = new QToolButton(&window);
        menu->setText(QStringLiteral("Menu"));
        menu->setAutoRaise(true);
        menu->setFocusPolicy(Qt::StrongFocus);
        auto* done = new QPushButton(QStringLiteral("Done"), &window);
        for (QWidget* widget : {static_cast<QWidget*>(first), static_cast<QWidget*>(menu),
                                static_cast<QWidget*>(done)}) {
            column->addWidget(widget);
        }
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        first->setFocus(Qt::OtherFocusReason);
        for (QWidget* target : {static_cast<QWidget*>(menu), static_cast<QWidget*>(done)}) {
            const int before = pixelsNear(target, theme.primary);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_TRUE(target->hasFocus()) << target->metaObject()->className();
            EXPECT_GT(pixelsNear(target, theme.primary), before + 2 * target->width())
                << target->metaObject()->className() << " (" << name.toStdString() << ")";
        }
    });
}

}  // namespace
}  // namespace velmora
