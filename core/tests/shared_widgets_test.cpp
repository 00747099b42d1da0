// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/providers/provider_container.h"
#include "core/tests/support/event_loop.h"
#include "core/widgets/app_title.h"
#include "core/widgets/banners.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/name_dialog.h"

namespace velmora {
namespace {

// Checks the small shared widgets through what a user would see or do. Titles and banners are
// compared by their text, and the guest banner by a click on its button. The name dialog answers
// through a task, so its tests open it, send keys to the active modal window, and then run the
// event loop until the answer has arrived.
TEST(AppTitleTest, ShowsProductWordAndText) {
    struct Case {
        std::optional<QString> text;
        bool textOnly;
        QString expected;
    };
    const Case cases[] = {
        {std::nullopt, false, QStringLiteral("Velmora")},
        {QStringLiteral("Sign in"), false, QStringLiteral("Velmora · Sign in")},
        {QStringLiteral("Velmora Todo"), true, QStringLiteral("Velmora Todo")},
        {std::nullopt, true, QString()},
    };
    for (const Case& c : cases) {
        AppTitle title(c.text, c.textOnly);
        EXPECT_EQ(title.fullText(), c.expected);
    }
}

// A list's title changes with its open count; user text stays text, in the tooltip too.
TEST(AppTitleTest, ChangesItsTextInPlaceAsPlainText) {
    AppTitle title(QStringLiteral("Home"));
    // Kept so that the test can show later that the same label was updated and not replaced.
    auto* label = title.findChild<ElidedLabel*>();
    ASSERT_TRUE(label);
    title.setText(QStringLiteral("<b>Bold</b> (3)"));
    EXPECT_EQ(title.fullText(), QStringLiteral("Velmora · <b>Bold</b> (3)"));
    EXPECT_EQ(title.findChild<ElidedLabel*>(), label);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    // Qt shows a tooltip as rich text when it looks like markup, so the user's "<b>" has to be
    // escaped there, even though the label itself is set to plain text.
    EXPECT_TRUE(label->toolTip().contains(QStringLiteral("&lt;b&gt;Bold&lt;/b&gt;")));
    title.setText(std::nullopt);
    EXPECT_EQ(title.fullText(), QStringLiteral("Velmora"));
    // With only the product word left there is no text for a tooltip to repeat.
    EXPECT_TRUE(label->toolTip().isEmpty());
}

TEST(OfflineBannerTest, CountsChangesInWords) {
    // Zero names no number, one takes the singular, and anything above uses the plural.
    EXPECT_EQ(OfflineBanner::textFor(0),
              QStringLiteral("You're offline. Changes will sync when you reconnect."));
    EXPECT_EQ(OfflineBanner::textFor(1),
              QStringLiteral("You're offline. 1 change will sync when you reconnect."));
    EXPECT_EQ(OfflineBanner::textFor(3),
              QStringLiteral("You're offline. 3 changes will sync when you reconnect."));
}

TEST(GuestBannerTest, SignInButtonRunsAction) {
    int pressed = 0;
    GuestBanner banner([&] { ++pressed; });
    QTest::mouseClick(banner.findChild<QPushButton*>(QStringLiteral("guest-sign-in")),
                      Qt::LeftButton);
    EXPECT_EQ(pressed, 1);
}

// Options for both dialog tests. The object names are the ones the tests search for, and 10 is the
// length limit that the second test types past.
NameDialogOptions listOptions(QString initial = {}) {
    return {QStringLiteral("New list"),
            QStringLiteral("Create"),
            std::move(initial),
            QStringLiteral("list-name-field"),
            QStringLiteral("list-name-create"),
            QStringLiteral("Groceries"),
            10,
            TextCapitalization::Sentences};
}

TEST(NameDialogTest, ButtonFollowsTrimmedTextAndEnterReturnsTrimmedName) {
    // The outer optional tells whether the dialog has answered, the inner one whether it gave a
    // name. With a single optional a cancelled dialog would look like one that is still open.
    std::optional<std::optional<QString>> result;
    auto task = NameDialog::ask(nullptr, listOptions(QStringLiteral("Home")));
    task.then([&](std::optional<QString> name) { result = name; });
    // Asking returns while the dialog is still open, so it can be fetched here and driven with key
    // events.
    auto* dialog = dynamic_cast<NameDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("list-name-field"));
    auto* create = dialog->findChild<QPushButton*>(QStringLiteral("list-name-create"));
    EXPECT_TRUE(create->isEnabled());
    field->clear();
    EXPECT_FALSE(create->isEnabled());
    // Three spaces trim to nothing, so Return must neither close the dialog nor give a result.
    QTest::keyClicks(field, QStringLiteral("   "));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    // These keys follow the three spaces, giving "   Work  ". That is nine characters, still
    // within the limit of ten, and trims to "Work".
    QTest::keyClicks(field, QStringLiteral("Work  "));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, QStringLiteral("Work"));
}

TEST(NameDialogTest, InputStopsAtTheLimitAndCancelGivesNothing) {
    std::optional<std::optional<QString>> result;
    auto task = NameDialog::ask(nullptr, listOptions());
    task.then([&](std::optional<QString> name) { result = name; });
    auto* dialog = dynamic_cast<NameDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("list-name-field"));
    // Fifteen letters are typed and the field keeps the first ten.
    QTest::keyClicks(field, QStringLiteral("abcdefghijklmno"));
    EXPECT_EQ(field->text(), QStringLiteral("abcdefghij"));
    dialog->reject();
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    // The task did answer, and the answer is the absence of a name.
    EXPECT_EQ(*result, std::nullopt);
}

}  // namespace
}  // namespace velmora
