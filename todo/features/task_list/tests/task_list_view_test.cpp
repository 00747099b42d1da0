// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_list/task_list_view.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "core/theme/app_theme.h"
#include "todo/features/model_base/calendar_days.h"
#include "todo/features/task_list/task_row_delegate.h"
#include "todo/features/task_list/task_rows_model.h"

namespace velmora {
namespace {

// Drives a real, shown task list view with simulated mouse and key input and checks the signals,
// rectangles and pixels that come out. The fixture turns tasks into rows with groupTasks and
// TaskRows, loads them into the model, hands the model to the view and waits until the window is
// exposed. Tests then find a part by its key, such as "check-2", act on its rectangle and compare
// what a signal spy recorded. Calling show() again swaps in other tasks. Grouping uses the fixed
// time kNow, so row numbers do not depend on the day of the run.
const QDateTime kNow(QDate(2026, 3, 10), QTime(9, 30));

// `created` doubles as the id in the part keys: undated(2, 1.6) becomes "task-2", "check-2" and so
// on, so it has to differ between the tasks of one test.
Task undated(qint64 created, double priority, const QString& name = {}) {
    return Task(created, QStringLiteral("list"),
                name.isEmpty() ? QStringLiteral("Task %1").arg(created) : name, std::nullopt,
                std::nullopt, priority);
}

// Counts how often a widget is shown or hidden.
class VisibilityCounter : public QObject {
    Q_OBJECT

public:
    // The counter is borrowed and must outlive the filter, since each matching event writes
    // through the pointer.
    explicit VisibilityCounter(int* count) : _count(count) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
            ++*_count;
        }
        // False lets the event go on to the widget; true would swallow it, and the scroll bar
        // would no longer behave as it does without the filter.
        return false;
    }

private:
    int* _count;
};

// Rows: 0 overdue  1 now  2 task-3 (due now)  3 task-1  4 task-2  5 next  6 soon ...
class TaskListViewTest : public ::testing::Test {
protected:
    // Priorities 1.2 and 1.6 put task-1 before task-2 under "now", while task-3 leads them through
    // its due date. Tests below rely on these row numbers, so a change here shifts them all.
    void SetUp() override {
        RepeatRule weekly;
        weekly.days = 7;
        show({undated(1, 1.2, QStringLiteral("Read https://example.com/a today")),
              undated(2, 1.6).withNotes(QStringLiteral("n")).withRepeat(weekly),
              undated(3, 1.8).withDue(kNow)},
             true);
    }

    // All groups are expanded, so each task has a row whatever its group. The wait comes last
    // because clicks and grabs need a window that is really on screen. ASSERT leaves only this
    // helper; the calling test would still go on.
    void show(const QList<Task>& tasks, bool writable) {
        model.setRows(TaskRows(groupTasks(tasks, kNow), kNow, [](TaskGroup) { return true; }),
                      writable);
        view.setRowsModel(&model);
        view.resize(480, 640);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // A missing part is reported with its key, but the test continues with the centre of an
    // invalid rectangle, so further failures after this one are only its consequence.
    QPoint centerOf(const char* key) {
        const QRect rect = view.partRect(QLatin1String(key));
        EXPECT_TRUE(rect.isValid()) << key;
        return rect.center();
    }

    // Part rectangles are in viewport coordinates, so the click goes to the viewport and not to
    // the view itself.
    void click(const char* key) {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centerOf(key));
    }

    // Declared before the view so that it is destroyed after it: members go in reverse order, and
    // the view holds a pointer to the model.
    TaskRowsModel model;
    TaskListView view;
};

TEST_F(TaskListViewTest, ClickOnAPartReportsThatPartOfItsRow) {
    QSignalSpy parts(&view, &TaskListView::partActivated);
    const std::pair<const char*, RowPart> cases[] = {
        {"check-2", RowPart::check},  {"notes-2", RowPart::notes}, {"repeat-2", RowPart::repeat},
        {"when-3", RowPart::when},    {"task-3", RowPart::row},    {"group-next", RowPart::row},
        {"count-next", RowPart::row}, {"add-soon", RowPart::add},
    };
    for (const auto& [key, part] : cases) {
        // Emptied for each case, so that the size check below counts the signals of one click
        // only.
        parts.clear();
        click(key);
        ASSERT_EQ(parts.size(), 1) << key;
        // The signal carries the row first and the part second. A part key leads to the row that
        // holds it: "check-2" and "notes-2" both give row 4.
        EXPECT_EQ(parts[0][0].toInt(), *model.rowOfKey(QLatin1String(key))) << key;
        EXPECT_EQ(parts[0][1].value<RowPart>(), part) << key;
    }
}

TEST_F(TaskListViewTest, LinkInTheNameOpensOnlyTheLink) {
    QSignalSpy links(&view, &TaskListView::linkActivated);
    QSignalSpy parts(&view, &TaskListView::partActivated);
    const QRect name = view.partRect(QStringLiteral("task-1"));
    // "Read " comes first; the address follows.
    const QRect nameLine = view.rowDelegate()->partRect(
        view.visualRect(model.index(*model.rowOfKey(QStringLiteral("task-1")))), model,
        *model.rowOfKey(QStringLiteral("task-1")), RowPart::link);
    // Measured with the delegate's own name font, so the offset follows the painted text: past the
    // width of "Read " and 10 pixels more lands inside the address.
    const QFontMetrics& metrics = view.rowDelegate()->style().nameMetrics();
    const QPoint onLink(nameLine.left() + metrics.horizontalAdvance(QStringLiteral("Read ")) + 10,
                        nameLine.center().y());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, onLink);
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0][0].toUrl(), QUrl(QStringLiteral("https://example.com/a")));
    EXPECT_TRUE(parts.isEmpty());
    // Five pixels in is still on the word "Read", so the same line of text now acts as a plain
    // part of the row.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                      QPoint(nameLine.left() + 5, nameLine.center().y()));
    EXPECT_EQ(parts.size(), 1);
    EXPECT_TRUE(name.contains(nameLine));
}

// A click needs both halves on one part. Sliding off the check box before letting go is thereby a
// way to cancel.
TEST_F(TaskListViewTest, PressAndReleaseOnDifferentPartsDoesNothing) {
    QSignalSpy parts(&view, &TaskListView::partActivated);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, centerOf("check-2"));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, centerOf("notes-2"));
    EXPECT_TRUE(parts.isEmpty());
}

TEST_F(TaskListViewTest, DragFromTheHandleDropsBetweenRows) {
    QSignalSpy drops(&view, &TaskListView::dropped);
    const QPoint handle = centerOf("drag-1");
    // Below the middle of task-2's row: the gap after task-2 (place 5 of the full sequence).
    const QRect target = view.visualRect(model.index(4));
    const QPoint end(handle.x(), target.center().y() + 4);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, handle);
    // Five moves at fifths of the way. Multiplying before dividing makes the last one land exactly
    // on `end`.
    for (int step = 1; step <= 5; ++step) {
        // Built by hand so that the left button is listed as held; a move has no button of its
        // own, hence NoButton as the cause.
        QMouseEvent move(QEvent::MouseMove, handle + (end - handle) * step / 5,
                         view.viewport()->mapToGlobal(handle + (end - handle) * step / 5),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &move);
    }
    EXPECT_TRUE(view.isDragging());
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, end);
    ASSERT_EQ(drops.size(), 1);
    // task-1 leaves row 3. The gap after task-2 is place 5 while task-1 is still counted, and 4
    // once it has been taken out.
    EXPECT_EQ(drops[0][0].toInt(), 3);
    EXPECT_EQ(drops[0][1].toInt(), 4);
    EXPECT_FALSE(view.isDragging());
}

TEST_F(TaskListViewTest, DraggingElsewhereOnARowMovesNothing) {
    QSignalSpy drops(&view, &TaskListView::dropped);
    // task-1 does have a handle, but 100 pixels left of the row's centre is beside it, so the
    // press must not start a drag.
    const QPoint start = centerOf("task-1") - QPoint(100, 0);
    const QPoint end = start + QPoint(0, 120);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, start);
    QMouseEvent move(QEvent::MouseMove, end, view.viewport()->mapToGlobal(end), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    EXPECT_FALSE(view.isDragging());
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, end);
    EXPECT_TRUE(drops.isEmpty());
}

TEST_F(TaskListViewTest, ReadOnlyRowsHaveNoHandles) {
    // Replaces the rows of SetUp with a read-only list. The check box keeps its rectangle there;
    // only the handle goes.
    show({undated(1, 1.2)}, false);
    EXPECT_FALSE(view.partRect(QStringLiteral("drag-1")).isValid());
    EXPECT_TRUE(view.partRect(QStringLiteral("check-1")).isValid());
}

TEST_F(TaskListViewTest, KeysMoveTheSelectionAndActOnIt) {
    QSignalSpy parts(&view, &TaskListView::partActivated);
    view.setFocus();
    view.setCurrentIndex(model.index(0));
    QTest::keyClick(&view, Qt::Key_Down);
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(view.currentIndex().row(), 2);
    EXPECT_TRUE(view.selectionModel()->isSelected(model.index(2)));
    QTest::keyClick(&view, Qt::Key_Space);
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClick(&view, Qt::Key_Up);
    QTest::keyClick(&view, Qt::Key_Space);
    // Only Space and Return report a part; the arrow keys just move the current row. From row 0,
    // two steps down reach task-3 and one step up the "now" heading at row 1.
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0][1].value<RowPart>(), RowPart::check);
    EXPECT_EQ(parts[1][1].value<RowPart>(), RowPart::row);
    // A heading has no check box: Space toggles it.
    EXPECT_EQ(parts[2][0].toInt(), 1);
    EXPECT_EQ(parts[2][1].value<RowPart>(), RowPart::row);
}

TEST_F(TaskListViewTest, TheLastRowCanScrollAboveTheFloatingButton) {
    QList<Task> many;
    for (int i = 0; i < 40; ++i) {
        many.append(undated(100 + i, 1.1 + i * 0.01));
    }
    show(many, true);
    view.scrollToBottom();
    const QModelIndex last = model.index(model.rowCount() - 1);
    EXPECT_LE(view.visualRect(last).bottom(),
              view.viewport()->height() - TaskListView::kBottomRoom);
}

// Keyboard work needs to see where it is: the current row of the focused list has a ring in
// the theme's primary colour, and no other row has one.
TEST_F(TaskListViewTest, TheCurrentRowOfTheFocusedListHasAFocusRing) {
    // Keyboard focus counts only in the active window, so the ring can be expected only after
    // activation has arrived.
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    view.setFocus();
    view.setCurrentIndex(model.index(3));
    const QColor primary = themeOf(view.palette()).primary;
    // Samples two pixels of a fresh grab, one near the left edge at half height and one near the
    // top edge at half width. Both must match, so a mark on one side alone is no ring.
    const auto ringAt = [&](int row) {
        const QImage image = view.viewport()->grab().toImage();
        const QRect rect = view.visualRect(model.index(row));
        const QColor left = image.pixelColor(rect.left() + 2, rect.center().y());
        const QColor top = image.pixelColor(rect.center().x(), rect.top() + 1);
        return left.rgb() == primary.rgb() && top.rgb() == primary.rgb();
    };
    EXPECT_TRUE(ringAt(3));
    EXPECT_FALSE(ringAt(4));
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_TRUE(ringAt(4));
    EXPECT_FALSE(ringAt(3));
}

// The painted date line is the one the delegate elides to its part's width: it must stay whole
// whenever the row has room for it, at every width and font size.
TEST_F(TaskListViewTest, TheDateLineIsWholeWhileItsRowHasRoom) {
    RepeatRule weekly;
    weekly.days = 7;
    QList<Task> tasks;
    // The offset is also part of the id, giving 200, 201, 205, 212, 240, 199 and 197, all
    // different. Notes and a repeat rule are added so that their parts share the row with the
    // date.
    for (int days : {0, 1, 5, 12, 40, -1, -3}) {
        tasks.append(undated(200 + days, 1.5)
                         .withDue(addDays(kNow, days))
                         .withNotes(QStringLiteral("n"))
                         .withRepeat(weekly));
    }
    show(tasks, true);
    for (const double points : {8.0, 9.0, 10.0, 11.5, 13.0}) {
        QFont font = view.font();
        font.setPointSizeF(points);
        view.setFont(font);
        for (int width = 360; width <= 1200; width += 7) {
            view.resize(width, 640);
            // Lays the rows out at once, so that the rectangles read below belong to the new width
            // and font.
            view.doItemsLayout();
            const RowStyle& style = view.rowDelegate()->style();
            for (const Task& task : tasks) {
                const QString line = *dateLineOf(task, model.rows().today());
                const QRect when = view.partRect(QStringLiteral("when-%1").arg(task.created()));
                // elidedText returns its input unchanged when it fits, so equality means that
                // nothing was cut off.
                EXPECT_EQ(style.dateMetrics().elidedText(line, Qt::ElideRight, when.width()), line)
                    << line.toStdString() << " at " << width << " px, " << points << " pt";
            }
        }
    }
}

// Rows that fill the view but for the room below them: the scroll bar must settle, not show and
// hide for ever (which kept the window busy at full load).
TEST_F(TaskListViewTest, TheScrollBarSettlesWhenRowsNearlyFillTheView) {
    const int rowHeight = view.rowDelegate()->style().rowHeight();
    // Half the bottom room too little, then half of it to spare: first the rows alone overflow the
    // view, then they fit but the room below them does not.
    for (int room : {-TaskListView::kBottomRoom / 2, TaskListView::kBottomRoom / 2}) {
        view.resize(480, model.rowCount() * rowHeight + room);
        // Lets the resize settle before counting starts, so its own change of the scroll bar is
        // not counted.
        QTest::qWait(50);
        int flips = 0;
        VisibilityCounter counter(&flips);
        view.verticalScrollBar()->installEventFilter(&counter);
        QTest::qWait(100);
        view.verticalScrollBar()->removeEventFilter(&counter);
        // Up to two changes pass, such as one show and one hide; an endless loop would give far
        // more in 100 ms.
        EXPECT_LT(flips, 3) << "room " << room;
    }
}

}  // namespace
}  // namespace velmora

#include "task_list_view_test.moc"
