// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>

#include "core/tests/support/in_view.h"
#include "core/widgets/snack_bar.h"
#include "todo/features/task_editor/task_editor.h"
#include "todo/features/task_list/filter_sheet.h"
#include "todo/features/task_list/tests/screen_fixture.h"

namespace velmora {
namespace {

using testing::ScreenFixture;

// Works the task list page as a user does, with clicks, keys and drags, and checks the outcome in
// the engine, the window title, the location and the layout. The engine starts in SetUp(), but
// each test opens the page itself, so it can save tasks first and choose the width that decides
// between the wide and the narrow layout. Rows and painted parts are addressed by keys made of a
// prefix and the task's created number. Changes may arrive through the event loop, so the tests
// settle or wait for a condition before they look.
QString taskKeyOf(const Task& task) {
    return QStringLiteral("task-%1").arg(task.created());
}

class TaskListScreenTest : public ScreenFixture {
protected:
    // Only the engine starts here. The page is left to the tests, which open it at different
    // widths and sometimes more than once.
    void SetUp() override { startEngine(); }

    QString listId() const { return sync->lists().first().id(); }

    // Saves through the engine and not through the editor, so it works before and after open().
    // The returned task is the copy made here; later changes have to be read with sync->task().
    Task add(const QString& name) {
        const Task task = sync->newTask(listId()).withName(name);
        sync->save({task});
        settle();
        return task;
    }

    /// Types a name into the open editor and saves it with Enter.
    void writeInEditor(const QString& name) {
        // A failed ASSERT in this helper leaves only the helper; the calling test runs on with the
        // failure recorded.
        auto* editor = waitFor<TaskEditor>(QStringLiteral("task-editor"));
        ASSERT_TRUE(editor);
        auto* field = editor->findChild<QWidget*>(QStringLiteral("editor-name"));
        ASSERT_TRUE(field);
        QTest::keyClicks(field, name);
        QTest::keyClick(field, Qt::Key_Return);
        // Waits until the editor is gone, so that the next call cannot find this one and type into
        // it.
        ASSERT_TRUE(waitUntil([this] { return !window->findChild<TaskEditor*>(); }));
    }
};

TEST_F(TaskListScreenTest, TheAddButtonAndTheNKeyAddTasksThroughTheEditor) {
    open();
    clickButton(QStringLiteral("add-task"));
    writeInEditor(QStringLiteral("Buy milk"));
    // N opens the editor from the list but is plain text in a field, so the list gets the focus
    // first.
    list()->setFocus();
    QTest::keyClick(list(), Qt::Key_N);
    writeInEditor(QStringLiteral("Call Anna"));

    QStringList names;
    for (const Task& task : sync->tasksFor(listId())) {
        names.append(task.name());
    }
    // Sorted because the order in which the engine returns the tasks is not what this test is
    // about.
    names.sort();
    EXPECT_EQ(names, (QStringList{"Buy milk", "Call Anna"}));
    for (const Task& task : sync->tasksFor(listId())) {
        EXPECT_TRUE(shows(taskKeyOf(task))) << task.name().toStdString();
    }
    // The number in the title counts the open tasks; with none left it disappears, as the
    // check-off test shows.
    EXPECT_EQ(window->windowTitle(), "(2) Velmora Todo");
}

// In a narrow window the message bar spans the bottom; "Add task" must stay in reach above it.
TEST_F(TaskListScreenTest, TheAddButtonRisesAboveAMessageBarThatWouldCoverIt) {
    for (const int width : {420, 1200}) {
        SCOPED_TRACE(width);
        open(QStringLiteral("/"), width);
        auto* button = find<QPushButton>(QStringLiteral("add-task"));
        ASSERT_TRUE(button);
        // Both rectangles are taken in window coordinates, so the button can be compared with its
        // own earlier place and with the bar.
        const QRect alone(button->mapTo(window, QPoint(0, 0)), button->size());
        SnackBar* bar = SnackBar::showMessage(screen(), QStringLiteral("Checked off “Pay rent”"),
                                              QStringLiteral("Undo"), [] {});
        settle();
        const QRect beside(button->mapTo(window, QPoint(0, 0)), button->size());
        EXPECT_FALSE(beside.intersects(bar->geometry()));
        // The two sides must be equal: the button moves if the bar would cover it and stays
        // exactly where it was if not.
        EXPECT_EQ(beside == alone, !alone.intersects(bar->geometry()));
        // Removing the bar by hand spares waiting for it to go away; the button must then return
        // to its first place.
        delete bar;
        settle();
        EXPECT_EQ(QRect(button->mapTo(window, QPoint(0, 0)), button->size()), alone);
        delete window;
        // Cleared so that `window` does not point to a deleted widget when the next width is
        // opened.
        window = nullptr;
    }
}

TEST_F(TaskListScreenTest, BarButtonsCarryIconsAndNames) {
    open(QStringLiteral("/"), 600);
    for (const char* key : {"lists-button", "filter-button"}) {
        auto* button = find<QToolButton>(QLatin1String(key));
        ASSERT_TRUE(button) << key;
        // The tool buttons are checked for both, since a button that shows an icon tells a screen
        // reader nothing without an accessible name.
        EXPECT_FALSE(button->icon().isNull()) << key;
        EXPECT_FALSE(button->accessibleName().isEmpty()) << key;
    }
}

TEST_F(TaskListScreenTest, NTypedIntoTheSearchFieldStaysThere) {
    open(QStringLiteral("/"), 1000);
    auto* search = find<QLineEdit>(QStringLiteral("filter-search"));
    ASSERT_TRUE(search);
    search->setFocus();
    // The letter n is also the key that adds a task, so the text must arrive in full and no editor
    // may open.
    QTest::keyClicks(search, QStringLiteral("n+"));
    settle();
    EXPECT_EQ(search->text(), "n+");
    EXPECT_EQ(window->findChild<TaskEditor*>(), nullptr);
}

// Keys pressed on the window as the window system sends them: Qt hands each to the window's
// focus widget, also while the window waits to be made active again.
void typeInto(QWindow* window, const char* text) {
    // Sends one key per byte, so the text must be plain ASCII.
    for (const char* letter = text; *letter; ++letter) {
        QTest::keyClick(window, *letter);
    }
}

TEST_F(TaskListScreenTest, SearchTypedRightAfterADeleteFromTheDetailsStaysInTheField) {
    const Task rent = add(QStringLiteral("Pay rent"));
    // A second task stays behind, so the list is not empty after the delete.
    add(QStringLiteral("Buy milk"));
    open(QStringLiteral("/"), 1000);
    clickPart(taskKeyOf(rent));
    auto* remove = waitFor<QAbstractButton>(QStringLiteral("details-delete"));
    ASSERT_TRUE(remove);
    QTest::mouseClick(remove, Qt::LeftButton);
    auto* confirm = waitFor<QAbstractButton>(QStringLiteral("confirm-delete-task"));
    ASSERT_TRUE(confirm);
    QTest::mouseClick(confirm, Qt::LeftButton);
    // The delete counts as done when the engine no longer knows the task; only then does the
    // typing begin.
    ASSERT_TRUE(waitUntil([&] { return !sync->task(listId(), rent.created()); }));

    // The confirmation has closed; the window manager has not made the window active again yet,
    // so no widget has the focus while the user goes on typing.
    QWindow* handle = window->windowHandle();
    // The keys go to the window and not to the search field, because sending them to the field
    // would skip the routing under test. Ctrl+F has to make the field the window's focus widget
    // even while the window is inactive.
    QTest::keyClick(handle, Qt::Key_F, Qt::ControlModifier);
    // The word contains an n, so if the keys missed the field the third letter would open the
    // editor.
    typeInto(handle, "rent");
    settle();
    auto* search = find<QLineEdit>(QStringLiteral("filter-search"));
    ASSERT_TRUE(search);
    EXPECT_EQ(search->text(), "rent");
    EXPECT_EQ(window->findChild<TaskEditor*>(), nullptr);

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Once the window is active the field must really hold the focus, and a further n goes on the
    // end: "rent" becomes "rentn".
    EXPECT_TRUE(search->hasFocus());
    typeInto(handle, "n");
    EXPECT_EQ(search->text(), "rentn");
    EXPECT_EQ(window->findChild<TaskEditor*>(), nullptr);
}

TEST_F(TaskListScreenTest, CheckingOffChangesTheStoredTaskAndTheTitle) {
    const Task task = add(QStringLiteral("Water plants"));
    open();
    EXPECT_EQ(window->windowTitle(), "(1) Velmora Todo");
    // Clicks the painted check box and not the row, as a click on the row opens the details.
    clickPart(QStringLiteral("check-%1").arg(task.created()));
    ASSERT_TRUE(
        waitUntil([&] { return sync->task(listId(), task.created())->completed().has_value(); }));
    EXPECT_EQ(window->windowTitle(), "Velmora Todo");
}

TEST_F(TaskListScreenTest, TheFilterTravelsThroughTheLocation) {
    add(QStringLiteral("Buy milk #home"));
    const Task other = add(QStringLiteral("Call Anna #work"));
    open(QStringLiteral("/"), 1000);
    auto* search = find<QLineEdit>(QStringLiteral("filter-search"));
    ASSERT_TRUE(search);
    QTest::keyClicks(search, QStringLiteral("milk"));
    // The typed text reaches the location some time after the keys, so the test waits for the
    // query before it looks at the rows.
    ASSERT_TRUE(waitUntil([this] { return router->location().queryValue("q") == "milk"; }));
    EXPECT_FALSE(shows(taskKeyOf(other)));

    // A restart at the remembered location shows the same filter.
    delete window;
    window = nullptr;
    // Only the location's text is handed to the new window, so the search text and the hidden row
    // must both come from its query.
    open(router->location().toString(), 1000);
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("filter-search"))->text(), "milk");
    EXPECT_FALSE(shows(taskKeyOf(other)));
}

TEST_F(TaskListScreenTest, AtMidnightTheDueLinesMoveOn) {
    // withDue() changes only the copy returned by add(), so the task has to be saved a second time
    // below. It is due tomorrow at noon.
    const Task due =
        add(QStringLiteral("Pay rent")).withDue(QDateTime(now.date().addDays(1), QTime(12, 0)));
    sync->save({due});
    open();
    ASSERT_TRUE(shows(taskKeyOf(due)));
    const QStringList before = rowKeys();
    ASSERT_TRUE(midnight->pending) << "the page waits for the next midnight";

    // The clock moves before the timer fires, because the page reads the time when it is woken.
    // Two days on, at 00:00:01, the task is a little over twelve hours overdue.
    now = QDateTime(now.date().addDays(2), QTime(0, 0, 1));
    testing::ManualTimer::fire(*midnight);
    settle();
    // Compares the whole sequence of row keys, so a task that changes its group shows up even
    // though its own key stays the same.
    EXPECT_NE(rowKeys(), before) << "the task is overdue now and sits in another group";
    EXPECT_TRUE(midnight->pending) << "and the page waits for the next one";
}

TEST_F(TaskListScreenTest, SpaceChecksOffAndTheCurrentRowKeepsItsPlace) {
    add(QStringLiteral("First"));
    const Task second = add(QStringLiteral("Second"));
    add(QStringLiteral("Third"));
    open();
    // The row number is remembered, not the task: after the check-off the same number must be
    // current with another task in it.
    const int row = *rows()->rowOfKey(taskKeyOf(second));
    list()->setFocus();
    list()->setCurrentIndex(rows()->index(row));
    QTest::keyClick(list(), Qt::Key_Space);
    settle();
    EXPECT_TRUE(sync->task(listId(), second.created())->completed().has_value());
    EXPECT_EQ(list()->currentIndex().row(), row);
    // Space again acts on the task that moved up into the place.
    const QString next = rowKeys().value(row);
    QTest::keyClick(list(), Qt::Key_Space);
    settle();
    EXPECT_EQ(list()->currentIndex().row(), row);
    EXPECT_FALSE(shows(next)) << "checked off as well, so it left the open group";
}

TEST_F(TaskListScreenTest, AnEmptyListSaysWhatToDoUnderItsHeadings) {
    open();
    auto* hint = find<QLabel>(QStringLiteral("empty-hint"));
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), "No tasks yet. Press N or choose Add task.");
    EXPECT_EQ(rows()->rowCount(), 8) << "the headings stay";
    const QRect lastRow = list()->visualRect(rows()->index(rows()->rowCount() - 1));
    // The hint lies below the last heading and inside the visible area, so it covers no heading
    // and needs no scrolling.
    EXPECT_GT(hint->geometry().top(), lastRow.bottom());
    EXPECT_TRUE(list()->viewport()->rect().contains(hint->geometry()));
    QAccessibleInterface* listIface = QAccessible::queryAccessibleInterface(list());
    ASSERT_TRUE(listIface);
    // The hint is a separate label, so the list repeats it as its own description for assistive
    // tools.
    EXPECT_EQ(listIface->text(QAccessible::Description),
              "No tasks yet. Press N or choose Add task.");

    add(QStringLiteral("Buy milk"));
    // The label is hidden and not deleted, so the pointer stays good, and the list's description
    // empties along with it.
    EXPECT_FALSE(hint->isVisible());
    EXPECT_EQ(listIface->text(QAccessible::Description), "");
}

TEST_F(TaskListScreenTest, TheNarrowFilterSheetShowsEveryTagWithoutScrolling) {
    // Each name carries its own tag, which gives the sheet one filter-tag entry per task: home,
    // work and shop.
    for (const char* name : {"Pay rent #home", "Call Anna #work", "Buy milk #shop"}) {
        add(QString::fromLatin1(name));
    }
    open(QStringLiteral("/"), 420);
    clickButton(QStringLiteral("filter-button"));
    auto* sheet = waitFor<FilterSheet>(QStringLiteral("filter-sheet"));
    ASSERT_TRUE(sheet);
    for (const char* key : {"filter-close", "filter-search", "filter-show-tagged",
                            "filter-tag-home", "filter-tag-shop", "filter-tag-work"}) {
        // inView() is asked for each control, from the close button to the last tag, so one that
        // has slipped out of the visible part of the sheet is reported by itself.
        EXPECT_TRUE(inView(sheet, key));
    }
    QTest::keyClick(sheet, Qt::Key_Escape);
}

TEST_F(TaskListScreenTest, TheNarrowFilterSheetClosesByButtonClickOutsideAndDrag) {
    open(QStringLiteral("/"), 600);
    // Opens the sheet through its button each time and returns the one found then, so `sheet` is
    // set anew for each way of closing.
    const auto openSheet = [this]() -> FilterSheet* {
        clickButton(QStringLiteral("filter-button"));
        return waitFor<FilterSheet>(QStringLiteral("filter-sheet"));
    };
    // Counts as closed whether the sheet has been deleted or only hidden, and waits because
    // closing may take a while.
    const auto closed = [this] {
        return waitUntil([this] {
            auto* sheet = window->findChild<FilterSheet*>();
            return !sheet || !sheet->isVisible();
        });
    };

    FilterSheet* sheet = openSheet();
    ASSERT_TRUE(sheet);
    auto* close = sheet->findChild<QToolButton*>(QStringLiteral("filter-close"));
    ASSERT_TRUE(close);
    EXPECT_TRUE(close->isVisible());
    EXPECT_EQ(close->accessibleName(), "Close");
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_TRUE(closed());

    sheet = openSheet();
    ASSERT_TRUE(sheet);
    // A click on the page above the sheet.
    QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(sheet->width() / 2, -20));
    EXPECT_TRUE(closed());

    sheet = openSheet();
    ASSERT_TRUE(sheet);
    // The drag starts in the middle of the sheet, 8 pixels below its top edge.
    const QPoint handle(sheet->width() / 2, 8);
    QTest::mousePress(sheet, Qt::LeftButton, {}, handle);
    // Eight moves at 20, 60 and so on up to 300 pixels below the start, so the sheet sees a drag
    // that grows and not a single jump.
    for (int down = 20; down <= 300; down += 40) {
        // A move names no button of its own but lists the left one as held; that is how the sheet
        // can tell a drag from a mouse passing over.
        QMouseEvent move(QEvent::MouseMove, handle + QPoint(0, down),
                         sheet->mapToGlobal(handle + QPoint(0, down)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(sheet, &move);
    }
    // Released at the point of the last move, 300 pixels down, which is far enough for the sheet
    // to close instead of staying open.
    QTest::mouseRelease(sheet, Qt::LeftButton, {}, handle + QPoint(0, 300));
    EXPECT_TRUE(closed());
}

}  // namespace
}  // namespace velmora
