// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "core/tests/support/event_loop.h"
#include "core/tests/support/in_view.h"
#include "core/tests/support/time_zone_scope.h"
#include "core/widgets/bottom_sheet.h"
#include "todo/features/model_base/calendar_days.h"
#include "todo/features/task_editor/task_details.h"

namespace velmora {
namespace {

using Result = std::optional<DetailsAction>;

// Opens the task details sheet over a real window, works it with mouse and keyboard, and checks
// what it shows and which action it returns. The fixture starts a coroutine that awaits the sheet
// and stores its answer, and the sheet is looked up as the active popup whenever it is needed. A
// test opens the sheet, acts on it, and then waits for the coroutine to end before it reads the
// answer. A sheet has to be closed before the next one opens, because the window, the result and
// the finished flag are shared.
QDateTime local(int year, int month, int day, int hour, int minute = 0) {
    return localDateTime(QDate(year, month, day), QTime(hour, minute));
}

// The defaults allow every action and fix the ISO style, so a test only names what it varies. An
// empty date style stands for the dates of the locale.
struct Options {
    bool moveAllowed = true;
    bool writeAllowed = true;
    std::optional<DateStyle> dateStyle = DateStyle::iso;
    QList<HistoryEntry> history;
};

class TaskDetailsTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = new QWidget;
        window->resize(900, 700);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    // Runs after failed tests too, so it closes a sheet that is still up. When nothing was opened,
    // the flag still has its initial true and the wait ends at once.
    void TearDown() override {
        if (sheet()) {
            QTest::keyClick(sheet(), Qt::Key_Escape);
        }
        // The coroutine holds the window and writes into this fixture, so it gets up to two
        // seconds to end before the window goes.
        waitUntil([this] { return finished; }, 2000);
        delete window;
    }

    // Opens the sheet and waits until it is up; the result arrives in `result`.
    BottomSheet* open(const Task& task, const Options& options = {}) {
        // Both are cleared before the coroutine starts. Otherwise the flag left true by an earlier
        // sheet would let closedWith return at once with an old answer.
        finished = false;
        result.reset();
        running.emplace(run(task, options));
        // A timeout is not reported here. If no sheet came up the caller gets null, which is why
        // the tests assert on the returned pointer.
        waitUntil([this] { return sheet() != nullptr && sheet()->isVisible(); }, 2000);
        return sheet();
    }

    // The parameters are taken by value so that they live in the coroutine frame. The caller's
    // temporaries are gone while the sheet is still open.
    QCoro::Task<> run(Task task, Options options) {
        result = co_await showTaskDetails(
            window, [this](const QUrl& url) { opened.append(url); }, options.moveAllowed,
            options.writeAllowed, options.dateStyle, options.history, now, task);
        // Set after the result, so whoever sees the flag can already read the answer.
        finished = true;
    }

    // Gives null when no popup is active or when the active one is of another type, so it also
    // serves as the check that the sheet has closed.
    static BottomSheet* sheet() {
        return qobject_cast<BottomSheet*>(QApplication::activePopupWidget());
    }

    // A dismissed sheet and a timeout both give an empty result. The expectation on the wait tells
    // them apart.
    Result closedWith() {
        EXPECT_TRUE(waitUntil([this] { return finished; }, 2000));
        return result;
    }

    // Lists the button names in reading order, since the order of findChildren follows the object
    // tree and not the screen. Pairs compare y first, so a button at y 10, x 200 comes before one
    // at y 40, x 0.
    QStringList buttonKeys() const {
        QList<QPushButton*> buttons = sheet()->findChildren<QPushButton*>();
        std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) {
            return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
        });
        QStringList keys;
        for (QPushButton* button : buttons) {
            keys.append(button->objectName());
        }
        return keys;
    }

    // Needs an open sheet. A missing child gives null without a failure, which the tests for
    // absent parts rely on.
    template <class W>
    W* find(const QString& key) const {
        return sheet()->findChild<W*>(key);
    }

    QWidget* window = nullptr;
    // Three calendar days before the task's due date, hence "in 3 days" in the expected texts. It
    // is not const because the daylight saving test moves it.
    QDateTime now = local(2026, 1, 5, 9);
    Task task = Task(1700000000000, "list", "Water the plants").withDue(local(2026, 1, 8, 12));
    std::optional<QCoro::Task<>> running;
    Result result;
    bool finished = true;
    QList<QUrl> opened;
};

TEST_F(TaskDetailsTest, OffersTheActionsTheRoleAllows) {
    struct Case {
        const char* role;
        bool write;
        bool move;
        QStringList keys;
    };
    // The viewer may move but not write and still gets no buttons, so the write permission decides
    // over the move permission.
    const Case cases[] = {
        {"owner with another list",
         true,
         true,
         {"details-edit", "details-copy", "details-move", "details-delete"}},
        {"guest", true, false, {"details-edit", "details-copy", "details-delete"}},
        {"viewer", false, true, {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(open(task, {.moveAllowed = c.move, .writeAllowed = c.write, .history = {}}))
            << c.role;
        EXPECT_EQ(buttonKeys(), c.keys) << c.role;
        EXPECT_EQ(find<LinkedText>("details-name")->text(), task.name()) << c.role;
        QTest::keyClick(sheet(), Qt::Key_Escape);
        EXPECT_EQ(closedWith(), std::nullopt) << c.role;
    }
}

TEST_F(TaskDetailsTest, EachButtonClosesWithItsAction) {
    const std::pair<const char*, DetailsAction> cases[] = {
        {"details-edit", DetailsAction::edit},
        {"details-copy", DetailsAction::copy},
        {"details-move", DetailsAction::move},
        {"details-delete", DetailsAction::remove},
    };
    for (const auto& [key, action] : cases) {
        ASSERT_TRUE(open(task));
        auto* button = find<QPushButton>(key);
        ASSERT_TRUE(button) << key;
        EXPECT_FALSE(button->icon().isNull() && button->text().isEmpty());
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        EXPECT_EQ(closedWith(), action) << key;
        // Dropping the 8 characters of "details-" leaves the action's name: "details-edit" gives
        // "edit", and the remove action is named "delete".
        EXPECT_EQ(nameOf(action), QString::fromLatin1(key).mid(8));
        EXPECT_FALSE(sheet());
    }
}

TEST_F(TaskDetailsTest, DismissingReturnsNothing) {
    ASSERT_TRUE(open(task));
    QTest::keyClick(sheet(), Qt::Key_Escape);
    EXPECT_EQ(closedWith(), std::nullopt) << "Escape";

    // The open sheet takes every press; one outside it dismisses it.
    BottomSheet* grabbing = open(task);
    ASSERT_TRUE(grabbing);
    // The sheet is at most 640 wide and centred in the 900 wide window, so its left edge is at 130
    // and the point at 20 lies outside it. The press is sent to the sheet in its own coordinates,
    // as a popup receives it.
    QTest::mouseClick(grabbing, Qt::LeftButton, {},
                      grabbing->mapFromGlobal(window->mapToGlobal(QPoint(20, 20))));
    EXPECT_EQ(closedWith(), std::nullopt) << "a click outside";

    BottomSheet* shown = open(task);
    ASSERT_TRUE(shown);
    // The grip is taken to be in the middle, 8 pixels below the top edge. A pull of 200 pixels
    // closes the sheet, while the 20 pixels of the next test do not.
    const QPoint handle(shown->width() / 2, 8);
    QTest::mousePress(shown, Qt::LeftButton, {}, handle);
    QTest::mouseMove(shown, handle + QPoint(0, 200));
    QTest::mouseRelease(shown, Qt::LeftButton, {}, handle + QPoint(0, 200));
    EXPECT_EQ(closedWith(), std::nullopt) << "pulled down";
}

TEST_F(TaskDetailsTest, ShortDragOfTheHandleSnapsBack) {
    BottomSheet* shown = open(task);
    ASSERT_TRUE(shown);
    const QPoint placed = shown->pos();
    const QPoint handle(shown->width() / 2, 8);
    QTest::mousePress(shown, Qt::LeftButton, {}, handle);
    QTest::mouseMove(shown, handle + QPoint(0, 20));
    QTest::mouseRelease(shown, Qt::LeftButton, {}, handle + QPoint(0, 20));
    EXPECT_TRUE(shown->isVisible());
    // Comparing with the position before the press shows that the sheet went all the way back, not
    // just that it stayed open.
    EXPECT_EQ(shown->pos(), placed);
}

TEST_F(TaskDetailsTest, ShowsDueDateNotesAndHistory) {
    const Task named =
        task.withName("Water the plants")
            .withNotes(QStringLiteral("Use the can\nGuide: https://plants.example/water"));
    const QList<HistoryEntry> history{
        {toMillis(local(2026, 1, 4, 18, 30)), "Water the plants"},
        {toMillis(local(2025, 12, 28, 10)), "Water the cactus"},
    };
    ASSERT_TRUE(open(named, {.dateStyle = DateStyle::dayMonthYear, .history = history}));
    EXPECT_EQ(find<QLabel>("details-due")->text(), "Due Thu 8/1/2026 (in 3 days)");
    EXPECT_EQ(find<LinkedText>("details-notes")->text(), *named.notes());
    // An entry whose name equals the current one shows only its date. The older entry was
    // completed under another name, so that name follows the date.
    EXPECT_EQ(find<LinkedText>("details-history")->text(),
              "Completed Sun 4/1/2026\nCompleted Sun 28/12/2025: Water the cactus");
    QStringList headings;
    for (QLabel* label : sheet()->findChildren<QLabel*>()) {
        if (label->property("heading").toBool()) {
            headings.append(label->text());
        }
    }
    EXPECT_EQ(headings, (QStringList{"Notes", "History"}));
}

TEST_F(TaskDetailsTest, AutomaticStyleUsesTheLocaleDates) {
    const QList<HistoryEntry> history{{toMillis(local(2026, 1, 4, 18)), "Water the plants"}};
    ASSERT_TRUE(open(task, {.dateStyle = std::nullopt, .history = history}));
    // The expected text is built with the same formatting helpers, so the test holds under
    // whatever locale the machine has.
    EXPECT_EQ(find<QLabel>("details-due")->text(),
              "Due " + fullDate(defaultDateLocale(), std::nullopt, local(2026, 1, 8, 12)) +
                  " (in 3 days)");
    EXPECT_EQ(find<LinkedText>("details-history")->text(),
              "Completed " + shortDate(defaultDateLocale(), std::nullopt, local(2026, 1, 4, 18)));
}

TEST_F(TaskDetailsTest, BareTaskShowsOnlyItsNameAndButtons) {
    // The tags in the name must come back as plain characters, not as formatting.
    const Task bare(5, "list", "Nothing else <b>here</b>");
    ASSERT_TRUE(open(bare));
    EXPECT_EQ(find<LinkedText>("details-name")->text(), "Nothing else <b>here</b>");
    EXPECT_FALSE(find<QLabel>("details-due"));
    EXPECT_FALSE(find<LinkedText>("details-notes"));
    EXPECT_FALSE(find<LinkedText>("details-history"));
    EXPECT_EQ(buttonKeys().size(), 4);
    ASSERT_TRUE(find<QWidget>("task-details"));
}

TEST_F(TaskDetailsTest, DueDistanceCountsCalendarDaysAcrossDaylightSaving) {
    for (const char* zone : kTestTimeZones) {
        const TimeZoneScope scope(zone);
        resetCalendarCache();
        // The nights before the spring changes in Europe and in North America.
        for (const QDate day : {QDate(2026, 3, 28), QDate(2026, 3, 7)}) {
            // From 23:30 to noon two days later is 36.5 hours, or 35.5 across the spring change.
            // Whole days of 24 hours would give 1, while the calendar says 2.
            now = localDateTime(day, QTime(23, 30));
            const Task due = task.withDue(localDateTime(day.addDays(2), QTime(12, 0)));
            ASSERT_TRUE(open(due, {.dateStyle = DateStyle::iso, .history = {}}));
            EXPECT_EQ(find<QLabel>("details-due")->text(),
                      "Due " + DateStyle(DateStyle::iso).format(day.addDays(2)) + " (in 2 days)")
                << zone;
            QTest::keyClick(sheet(), Qt::Key_Escape);
            closedWith();
        }
    }
    // The last zone scope has ended by now, so day values cached under it must not reach the next
    // test.
    resetCalendarCache();
}

TEST_F(TaskDetailsTest, RisesFromTheBottomCentreAtMost640Wide) {
    for (const int width : {900, 400}) {
        window->resize(width, 700);
        // Lets the resize be handled before the sheet takes its place from the window.
        QTest::qWait(0);
        BottomSheet* shown = open(task);
        ASSERT_TRUE(shown);
        const QRect area = window->geometry();
        const QRect placed = shown->geometry();
        // A 900 wide window gives a sheet of 640, and a 400 wide one gives 400.
        EXPECT_EQ(placed.width(), std::min(640, width));
        EXPECT_EQ(placed.center().x(), area.center().x()) << width;
        EXPECT_EQ(placed.bottom(), area.bottom()) << width;
        QTest::keyClick(shown, Qt::Key_Escape);
        closedWith();
    }
}

// With room in the window, the sheet is as tall as its content: nothing is clipped or scrolled,
// whether the title takes one line or wraps.
TEST_F(TaskDetailsTest, ASheetWithRoomShowsAllOfItsContent) {
    const Task notes = task.withNotes(QStringLiteral("Use the green can.\nNot too much."));
    const Task longName =
        notes.withName(QStringLiteral("Water the plants on the balcony and in the kitchen, then "
                                      "check the seedlings on the window sill"));
    for (const int width : {420, 1200}) {
        window->resize(width, 900);
        for (const Task& shown : {task, notes, longName}) {
            ASSERT_TRUE(open(shown, {.history = {{local(2026, 1, 1, 8).toMSecsSinceEpoch(),
                                                  QStringLiteral("Water")}}}));
            // Pending layout work has to run first, or the check would look at positions that are
            // not final.
            QApplication::processEvents();
            for (const char* key :
                 {"details-name", "details-due", "details-delete", "details-history"}) {
                EXPECT_TRUE(inView(sheet(), key)) << shown.name().toStdString() << " at " << width;
            }
            QTest::keyClick(sheet(), Qt::Key_Escape);
            closedWith();
        }
    }
}

// Enter presses the button that has the focus; Space in the notes presses none.
TEST_F(TaskDetailsTest, EnterPressesTheFocusedButtonAndSpaceInTheNotesNone) {
    const Task noted = task.withNotes(QStringLiteral("Use the green can."));
    ASSERT_TRUE(open(noted));
    auto* notes = find<LinkedText>("details-notes");
    ASSERT_TRUE(notes);
    // A click near the corner puts the focus into the notes. The keys below would prove nothing if
    // it were elsewhere, hence the assertion that follows.
    QTest::mouseClick(notes, Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_EQ(QApplication::focusWidget(), notes);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QApplication::processEvents();
    EXPECT_FALSE(finished) << "Space in the notes closed the sheet";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(finished) << "Enter in the notes closed the sheet";

    find<QPushButton>("details-copy")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(find<QPushButton>("details-copy"), Qt::Key_Return);
    EXPECT_EQ(closedWith(), DetailsAction::copy);

    ASSERT_TRUE(open(noted));
    find<QPushButton>("details-move")->setFocus(Qt::TabFocusReason);
    // Key_Enter is the keypad key and Key_Return the main one. Both must press the focused button.
    QTest::keyClick(find<QPushButton>("details-move"), Qt::Key_Enter);
    EXPECT_EQ(closedWith(), DetailsAction::move);
}

TEST_F(TaskDetailsTest, LongContentScrollsWithinTheWindow) {
    QList<HistoryEntry> history;
    for (int i = 0; i < 300; ++i) {
        history.append(
            {toMillis(local(2025, 1, 1, 9).addDays(i)), "Old name " + QString::number(i)});
    }
    // Many lines of history and 1000 characters without a break ask for far more height than the
    // window has, so the sheet must stop at the window's top edge.
    BottomSheet* shown = open(task.withNotes(QString(1000, 'n')), {.history = history});
    ASSERT_TRUE(shown);
    EXPECT_LE(shown->height(), window->height());
    EXPECT_GE(shown->geometry().top(), window->geometry().top());
}

TEST_F(TaskDetailsTest, LinksInTheNotesOpenThroughTheOpener) {
    ASSERT_TRUE(open(task.withNotes(QStringLiteral("see https://plants.example/water"))));
    auto* notes = find<LinkedText>("details-notes");
    ASSERT_TRUE(notes);
    const QUrl link(QStringLiteral("https://plants.example/water"));
    std::optional<QPoint> over;
    // Looks for the link in steps of 3 pixels along the middle of the single line, because its
    // position depends on the font.
    for (int x = 0; x < notes->width() && !over; x += 3) {
        if (notes->linkAt({x, notes->height() / 2}) == link) {
            over = QPoint(x, notes->height() / 2);
        }
    }
    ASSERT_TRUE(over);
    QTest::mouseClick(notes, Qt::LeftButton, {}, *over);
    EXPECT_EQ(opened, QList<QUrl>{link});
    EXPECT_TRUE(sheet()) << "opening a link leaves the sheet open";
}

TEST_F(TaskDetailsTest, ClosingTheParentEndsTheSheetQuietly) {
    ASSERT_TRUE(open(task));
    QPointer<BottomSheet> shown = sheet();
    delete window;
    // Keeps TearDown from deleting the window a second time. The coroutine must still end, with an
    // empty result, although its sheet was destroyed with the parent.
    window = nullptr;
    EXPECT_FALSE(shown);
    EXPECT_EQ(closedWith(), std::nullopt);
}

}  // namespace
}  // namespace velmora
