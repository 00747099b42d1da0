// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <optional>

#include "core/platform/link_opener_service.h"
#include "core/providers/provider_container.h"
#include "core/tests/support/event_loop.h"
#include "core/widgets/linked_text.h"

namespace velmora {
namespace {

// Checks links in user text at three levels: how splitLinks() cuts text into plain and link
// pieces, which addresses may be opened, and how the LinkedText widget reacts to mouse and
// keyboard. The opener tests use a recording service or a replaced provider, and the widget tests
// pass a callback that collects the opened addresses, so nothing starts a browser. Widget tests
// first lay out and show the widget, then ask it point by point where a link lies.
struct SplitCase {
    const char* name;
    QString text;
    QList<TextPiece> expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SplitCase& c, std::ostream* out) {
    *out << c.name;
}

std::optional<QUrl> url(const char* address) {
    return QUrl(QString::fromUtf8(address));
}

TextPiece plain(const QString& text) {
    return {text, std::nullopt};
}

class SplitLinksTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitLinksTest, CutsTextIntoPlainRunsAndLinks) {
    const SplitCase& c = GetParam();
    const QList<TextPiece> pieces = splitLinks(c.text);
    // The loop indexes both lists by the same number, so a difference in length has to end the
    // test here or it would read past the shorter list.
    ASSERT_EQ(pieces.size(), c.expected.size());
    QString joined;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i].text, c.expected[i].text) << "piece " << i;
        EXPECT_EQ(pieces[i].link, c.expected[i].link) << "piece " << i;
        joined += pieces[i].text;
    }
    EXPECT_EQ(joined, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitLinksTest,
    ::testing::Values(
        SplitCase{"WwwAddressWithPathBeforeComma",
                  "See www.example.com/path/page, then more",
                  {plain("See "),
                   {"www.example.com/path/page", url("https://www.example.com/path/page")},
                   plain(", then more")}},
        SplitCase{
            "ParenthesesStayPlain",
            "(https://example.com/a)",
            {plain("("), {"https://example.com/a", url("https://example.com/a")}, plain(")")}},
        SplitCase{"SchemeWithOnlyPunctuationIsNoLink",
                  "Go to http://... now",
                  {plain("Go to http://... now")}},
        SplitCase{"EmptyHostIsNoLink", "http://:80/x", {plain("http://:80/x")}},
        SplitCase{"BrokenAddressIsNoLink", "http://[::1 and on", {plain("http://[::1 and on")}},
        SplitCase{"NoAddressIsOnePlainPiece", "Buy milk", {plain("Buy milk")}},
        SplitCase{"EmptyTextGivesNoPieces", "", {}},
        SplitCase{"CapitalSchemeAndPrefix",
                  "HTTPS://EXAMPLE.COM/X or WWW.Example.org",
                  {{"HTTPS://EXAMPLE.COM/X", url("https://example.com/X")},
                   plain(" or "),
                   {"WWW.Example.org", url("https://www.example.org")}}},
        SplitCase{"TwoLinksAndTrailingRun",
                  "a http://x.org b https://y.org/?q=1&r=2?!",
                  {plain("a "),
                   {"http://x.org", url("http://x.org")},
                   plain(" b "),
                   {"https://y.org/?q=1&r=2", url("https://y.org/?q=1&r=2")},
                   plain("?!")}},
        SplitCase{"AngleBracketsAndQuotesEndAnAddress",
                  "<https://a.io>\"http://b.io\"",
                  {plain("<"),
                   {"https://a.io", url("https://a.io")},
                   plain(">\""),
                   {"http://b.io", url("http://b.io")},
                   plain("\"")}},
        SplitCase{"LinesAndUnicodeSpaces",
                  QStringLiteral("one\nwww.a.com\u00a0two\nthree"),
                  {plain("one\n"),
                   {"www.a.com", url("https://www.a.com")},
                   plain(QStringLiteral("\u00a0two\nthree"))}},
        SplitCase{"OtherSchemesAreText",
                  "mailto:a@b.c javascript:alert(1) ftp://x.org",
                  {plain("mailto:a@b.c javascript:alert(1) ftp://x.org")}},
        SplitCase{"UnicodeHostAndPath",
                  QStringLiteral("www.b\u00fccher.de/stra\u00dfe."),
                  {{QStringLiteral("www.b\u00fccher.de/stra\u00dfe"),
                    QUrl(QStringLiteral("https://www.b\u00fccher.de/stra\u00dfe"))},
                   plain(".")}},
        SplitCase{"AddressInsideAWord",
                  "seehttps://x.org",
                  {plain("see"), {"https://x.org", url("https://x.org")}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LinkOpenerTest, PassesOnOnlyWebAndMailLinks) {
    struct Case {
        const char* address;
        bool openable;
    };
    const Case cases[] = {
        {"https://example.com/a", true},
        {"http://example.com", true},
        {"mailto:someone@example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://example.com", false},
        {"http://", false},
        {"mailto:", false},
        {"velmora://open", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isOpenableLink(QUrl(QString::fromUtf8(c.address))), c.openable) << c.address;
    }
}

// The host's link opener: the test machine has no browser to start.
class RecordingOpener : public LinkOpenerService {
public:
    QCoro::Task<bool> open(QUrl url) override {
        // Recorded before the possible throw, so an attempt that fails still appears in the list.
        opened.append(url);
        if (failing) {
            throw std::runtime_error("no browser");
        }
        co_return true;
    }
    QList<QUrl> opened;
    bool failing = false;
};

TEST(LinkOpenerTest, OpensThroughTheHostServiceAndRefusesOtherSchemes) {
    auto service = std::make_shared<RecordingOpener>();
    const LinkOpener open = linkOpenerFor(service);
    open(QUrl(QStringLiteral("https://example.com/a")));
    open(QUrl(QStringLiteral("javascript:alert(1)")));
    open(QUrl(QStringLiteral("file:///etc/passwd")));
    // From here the service throws inside its coroutine, and the call below must still return
    // normally to its caller. The mail address is in the expected list because the attempt itself
    // was made.
    service->failing = true;
    open(QUrl(QStringLiteral("mailto:a@example.com")));
    // The two refused addresses must not even reach the service. The recorder never suspends, so
    // the list can be checked without running the event loop.
    EXPECT_EQ(service->opened, (QList<QUrl>{QUrl(QStringLiteral("https://example.com/a")),
                                            QUrl(QStringLiteral("mailto:a@example.com"))}));
}

TEST(LinkOpenerTest, ProviderCanBeReplaced) {
    QList<QUrl> opened;
    // The lambda refers to the list above, which is declared first so that it outlives the
    // container.
    ProviderContainer container(
        {linkOpenerProvider.overrideWithValue([&opened](const QUrl& url) { opened.append(url); })});
    container.read(linkOpenerProvider)(QUrl(QStringLiteral("https://x.org")));
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://x.org"))});
}

class LinkedTextTest : public ::testing::Test {
protected:
    LinkedText* show(const QString& text, int width = 360) {
        auto* widget = new LinkedText(
            text, [this](const QUrl& url) { opened.append(url); }, &window);
        // No layout manages the widget, so its height has to be worked out from the width by hand,
        // or wrapped lines could fall outside it.
        widget->setGeometry(10, 10, width, widget->heightForWidth(width));
        window.resize(width + 20, widget->height() + 40);
        window.show();
        // Waits until the window is on screen, since the tests go on to send it mouse and key
        // events and move the focus.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        return widget;
    }

    // Where a point shows the link: found by moving the mouse over the text as a user would.
    static std::optional<QPoint> pointOver(LinkedText* widget, const QUrl& link) {
        // Rows are scanned from the top and each from the left, in steps of 4 pixels, so the first
        // hit lies near the start of the link. The drag test depends on this to have link text to
        // the right of the point.
        for (int y = 2; y < widget->height(); y += 4) {
            for (int x = 2; x < widget->width(); x += 4) {
                if (widget->linkAt({x, y}) == link) {
                    return QPoint(x, y);
                }
            }
        }
        return std::nullopt;
    }

    std::optional<QPoint> plainPoint(LinkedText* widget) {
        for (int x = 2; x < widget->width(); x += 4) {
            // Searches only the first line, at half the height of the font, so the text needs a
            // stretch without a link there. None means the link fills that line.
            const QPoint point(x, widget->fontMetrics().height() / 2);
            if (!widget->linkAt(point)) {
                return point;
            }
        }
        return std::nullopt;
    }

    QWidget window;
    QList<QUrl> opened;
};

TEST_F(LinkedTextTest, MarkupInUserTextShowsAsTyped) {
    const QString text =
        QStringLiteral("<img src=x> <b>bold</b> &amp; <a href=\"https://evil.io\">x</a>");
    LinkedText* widget = show(text);
    // The address inside the tag is still only a link, opened through the opener if clicked.
    EXPECT_EQ(widget->pieces(), (QList<TextPiece>{plain("<img src=x> <b>bold</b> &amp; <a href=\""),
                                                  {"https://evil.io", url("https://evil.io")},
                                                  plain("\">x</a>")}));
    widget->setFocus();
    // Copying everything has to return the very characters typed. Had the text been read as HTML,
    // the tags would be gone and "&amp;" would have become "&".
    QTest::keySequence(widget, QKeySequence::SelectAll);
    QTest::keySequence(widget, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), text);
    EXPECT_EQ(widget->accessibleName(), text);
}

TEST_F(LinkedTextTest, ClickOnALinkOpensItAndShowsAPointingHand) {
    LinkedText* widget = show(QStringLiteral("Read www.example.com/guide, then reply"));
    const QUrl link(QStringLiteral("https://www.example.com/guide"));
    const std::optional<QPoint> over = pointOver(widget, link);
    ASSERT_TRUE(over);
    QTest::mouseMove(widget, *over);
    // The mouse move may take effect only once events are processed, so the cursor is given up to
    // a second to change before it is checked.
    waitUntil([&] { return widget->cursor().shape() == Qt::PointingHandCursor; }, 1000);
    EXPECT_EQ(widget->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(widget, Qt::LeftButton, {}, *over);
    EXPECT_EQ(opened, QList<QUrl>{link});

    // Leaving the link has to take the pointing hand away again, and a click on plain text must
    // add nothing, so the list stays at one entry.
    const std::optional<QPoint> off = plainPoint(widget);
    ASSERT_TRUE(off);
    QTest::mouseMove(widget, *off);
    waitUntil([&] { return widget->cursor().shape() != Qt::PointingHandCursor; }, 1000);
    EXPECT_NE(widget->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(widget, Qt::LeftButton, {}, *off);
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(LinkedTextTest, SelectingAcrossALinkOpensNothing) {
    LinkedText* widget = show(QStringLiteral("https://example.com/long/path/for/dragging"));
    const std::optional<QPoint> over =
        pointOver(widget, QUrl(QStringLiteral("https://example.com/long/path/for/dragging")));
    ASSERT_TRUE(over);
    // The button goes down on the link and comes up 60 pixels further along the same address.
    // Finding a link under the release is therefore not enough to open it: a drag has to select
    // text instead.
    QTest::mousePress(widget, Qt::LeftButton, {}, *over);
    QTest::mouseMove(widget, *over + QPoint(60, 0));
    QTest::mouseRelease(widget, Qt::LeftButton, {}, *over + QPoint(60, 0));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(widget->selectedText().isEmpty());
}

TEST_F(LinkedTextTest, TabReachesEachLinkAndEnterOpensIt) {
    // Qt's default tab order follows the order of creation, so this widget has to be made before
    // the linked text and the other one after it.
    auto* before = new QWidget(&window);
    before->setFocusPolicy(Qt::StrongFocus);
    LinkedText* widget = show(QStringLiteral("first https://a.io and http://b.io end"));
    auto* after = new QWidget(&window);
    after->setFocusPolicy(Qt::StrongFocus);
    // The window is already visible at this point, and a child added to a visible window stays
    // hidden until it is shown. A hidden widget would be passed over by Tab.
    after->show();
    before->setFocus();
    // Tab enters the widget at its first link, which Return opens. The next Tab moves to the
    // second link and keeps the focus in the widget, where the keypad's Enter opens it.
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(widget->hasFocus());
    QTest::keyClick(widget, Qt::Key_Return);
    QTest::keyClick(widget, Qt::Key_Tab);
    ASSERT_TRUE(widget->hasFocus());
    QTest::keyClick(widget, Qt::Key_Enter);
    EXPECT_EQ(opened, (QList<QUrl>{QUrl(QStringLiteral("https://a.io")),
                                   QUrl(QStringLiteral("http://b.io"))}));
    // With no link left, Tab has to leave the widget, or keyboard users would be trapped in it.
    QTest::keyClick(widget, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
}

TEST_F(LinkedTextTest, LongAddressWrapsInsteadOfWideningTheWidget) {
    // The 20 characters in front and 240 letters make one run of 260 characters without a space,
    // so wrapping at words alone could not fit it into 200 pixels.
    const QString address = QStringLiteral("https://example.com/") + QString(240, QLatin1Char('a'));
    LinkedText* widget = show(address, 200);
    // A minimum width taken from the longest word would force the window to be as wide as the
    // whole address.
    EXPECT_LT(widget->minimumSizeHint().width(), 200);
    EXPECT_GT(widget->heightForWidth(200), 3 * widget->fontMetrics().height());
    // The wrapped address must still be one link that leads to the full address, not to the part
    // on a single line.
    EXPECT_TRUE(pointOver(widget, QUrl(address)));
}

TEST_F(LinkedTextTest, SetTextReplacesTheLinks) {
    LinkedText* widget = show(QStringLiteral("https://old.io"));
    widget->setText(QStringLiteral("now https://new.io"));
    // The old link has to be gone from the lookup by position as well, or a click could open an
    // address that is no longer shown.
    EXPECT_FALSE(pointOver(widget, QUrl(QStringLiteral("https://old.io"))));
    const std::optional<QPoint> over = pointOver(widget, QUrl(QStringLiteral("https://new.io")));
    ASSERT_TRUE(over);
    QTest::mouseClick(widget, Qt::LeftButton, {}, *over);
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://new.io"))});
}

}  // namespace
}  // namespace velmora
