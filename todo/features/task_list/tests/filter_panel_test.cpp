// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include "todo/features/task_list/filter_panel.h"

namespace velmora {

// Tests the filter panel on its own, with the fixture in the place of the screen that owns the
// filter. The panel hands on a new filter with each action; the fixture records it in `handed`
// and, while `answering` is set, gives it back through `setFilter`, which updates the lines and
// buttons. Tests therefore check two things: what was handed on and what the panel shows
// afterwards. This printer makes failed comparisons readable, and stands outside the unnamed
// namespace because googletest finds it through the namespace of its argument.
void PrintTo(const TaskFilter& filter, std::ostream* os) {
    *os << '"' << filter.searchText().toStdString() << "\" tags ["
        << filter.tags().tags.join(',').toStdString() << ']'
        << (filter.tags().exclude ? " hidden" : " shown");
}

namespace {

// `created` serves as the task's identity, so it has to differ within one set of tasks.
Task task(qint64 created, const QString& name) {
    return Task(created, QStringLiteral("list"), name);
}

// Plays the screen's part: keeps the filter and hands every new one back to the panel.
class FilterPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        QObject::connect(&panel, &FilterPanel::filterChanged, &panel,
                         [this](const TaskFilter& filter) {
                             // Recorded before the answer, so `handed` holds the filters in the
                             // order in which the panel sent them. The answer uses the member
                             // `tasks`, so a test that replaces it changes later answers as well.
                             handed.append(filter);
                             if (answering) {
                                 panel.setFilter(filter, tasks);
                             }
                         });
        panel.resize(320, 600);
        panel.setFilter(TaskFilter(), tasks);
        panel.show();
        // The helpers rely on `isVisible` and on real positions, which need the window to be up.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    }

    template <class W>
    W* find(const QString& key) {
        return panel.findChild<W*>(key);
    }

    // The key holds the bare tag, without the "#" that the line's text shows.
    QCheckBox* tagLine(const QString& tag) { return find<QCheckBox>("filter-tag-" + tag); }

    QStringList shownTagLines() {
        settle();
        QList<QCheckBox*> boxes;
        for (QCheckBox* box : panel.findChildren<QCheckBox*>()) {
            if (box->isVisible()) {
                boxes.append(box);
            }
        }
        // `findChildren` follows the object tree, not the screen. Sorting by position gives the
        // lines from top to bottom.
        std::sort(boxes.begin(), boxes.end(),
                  [](QCheckBox* a, QCheckBox* b) { return a->y() < b->y(); });
        QStringList texts;
        for (QCheckBox* box : boxes) {
            texts.append(box->text());
        }
        return texts;
    }

    // Lines made or moved by the last change are placed when the layouts next run; a click
    // lands where the line is on screen.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); }

    void click(QAbstractButton* button) {
        settle();
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->isVisible());
        // A check box takes clicks on its box and label only, not the empty rest of its line.
        const bool isCheckBox = qobject_cast<QCheckBox*>(button);
        // The centre of a wide check box line may lie beyond its label and miss; 10 pixels from
        // the left lands on the box.
        const QPoint at = isCheckBox ? QPoint(10, button->height() / 2) : button->rect().center();
        QTest::mouseClick(button, Qt::LeftButton, {}, at);
    }

    // Gives four lines: home with two open tasks, and milk, work and untagged with one each.
    // "work: report" shows that a prefix counts as a tag, and the completed task shows that done
    // ones are not counted.
    QList<Task> tasks{task(1, "Buy #milk"),
                      task(2, "Call Anna #home"),
                      task(3, "Paint the door #home"),
                      task(4, "work: report"),
                      task(5, "Untagged thing"),
                      task(6, "Done #home").withCompleted(1700000000000)};
    FilterPanel panel;
    QList<TaskFilter> handed;
    // Set to false to act as a screen that has not answered yet.
    bool answering = true;
};

TEST_F(FilterPanelTest, TypingHandsOnEachTextWithTheCurrentTags) {
    panel.setFilter(TaskFilter("", {{"home"}, true}), tasks);
    auto* search = find<QLineEdit>("filter-search");
    ASSERT_TRUE(search);
    QTest::keyClicks(search, "ab");
    // One filter per key press, each with the tags set before: typing must not drop them.
    EXPECT_EQ(handed, (QList<TaskFilter>{TaskFilter("a", {{"home"}, true}),
                                         TaskFilter("ab", {{"home"}, true})}));
    EXPECT_EQ(search->accessibleName(), "Search");
}

TEST_F(FilterPanelTest, SearchFieldKeepsItsCursorUnlessTheTextChangedElsewhere) {
    auto* search = find<QLineEdit>("filter-search");
    QTest::keyClicks(search, "abc");
    QTest::keyClick(search, Qt::Key_Home);
    QTest::keyClick(search, Qt::Key_Right);
    panel.setFilter(TaskFilter("abc", {}), tasks);
    // Getting back the text that is already there leaves the cursor at 1, so the x lands after the
    // a: "abc" becomes "axbc". Setting the text again would have moved the cursor to the end.
    EXPECT_EQ(search->cursorPosition(), 1);
    QTest::keyClick(search, Qt::Key_X);
    EXPECT_EQ(search->text(), "axbc");

    // Forgets what the typing handed on, so that the check below sees only the effect of
    // `setFilter`.
    handed.clear();
    panel.setFilter(TaskFilter("milk", {}), tasks);
    EXPECT_EQ(search->text(), "milk");
    EXPECT_TRUE(handed.isEmpty()) << "a filter given by the screen is not handed back";
}

TEST_F(FilterPanelTest, ListsTagsByCountOnlyWhenThereAreSeveral) {
    // Highest count first; the three tags with one task each follow by name.
    EXPECT_EQ(shownTagLines(),
              (QStringList{"#home (2)", "#milk (1)", "#untagged (1)", "#work (1)"}));
    EXPECT_TRUE(find<QPushButton>("filter-show-tagged")->isChecked());
    EXPECT_FALSE(find<QPushButton>("filter-hide-tagged")->isChecked());

    // Both tasks carry the same single tag, so there is nothing to choose between, and the lines
    // and segments are hidden.
    panel.setFilter(TaskFilter(), {task(1, "#home a"), task(2, "#home b")});
    EXPECT_TRUE(shownTagLines().isEmpty());
    EXPECT_FALSE(find<QPushButton>("filter-show-tagged")->isVisible());
}

TEST_F(FilterPanelTest, TickingAddsAfterTheChosenTagsAndClearingRemoves) {
    auto* search = find<QLineEdit>("filter-search");
    QTest::keyClicks(search, "x");
    click(tagLine("work"));
    click(tagLine("home"));
    // Tags are kept in the order they were ticked, work before home, although home stands higher
    // in the panel.
    EXPECT_EQ(handed.last(), TaskFilter("x", {{"work", "home"}, false}));
    EXPECT_TRUE(tagLine("work")->isChecked());
    EXPECT_TRUE(tagLine("home")->isChecked());
    click(tagLine("work"));
    EXPECT_EQ(handed.last(), TaskFilter("x", {{"home"}, false}));
    EXPECT_FALSE(tagLine("work")->isChecked());
}

TEST_F(FilterPanelTest, SegmentsChooseTheHideFlag) {
    panel.setFilter(TaskFilter("q", {{"milk"}, false}), tasks);
    click(find<QPushButton>("filter-hide-tagged"));
    EXPECT_EQ(handed, QList<TaskFilter>{TaskFilter("q", {{"milk"}, true})});
    EXPECT_TRUE(find<QPushButton>("filter-hide-tagged")->isChecked());
    EXPECT_FALSE(find<QPushButton>("filter-show-tagged")->isChecked());
    // A segment that is already chosen stays chosen when clicked, so `handed` still has its one
    // entry.
    click(find<QPushButton>("filter-hide-tagged"));
    EXPECT_EQ(handed.size(), 1) << "choosing the chosen segment hands on nothing";
    click(find<QPushButton>("filter-show-tagged"));
    EXPECT_EQ(handed.last(), TaskFilter("q", {{"milk"}, false}));
}

TEST_F(FilterPanelTest, SelectedTagThatNoTaskCarriesStaysToBeCleared) {
    tasks = {task(1, "#home a")};
    panel.setFilter(TaskFilter("", {{"garden"}, false}), tasks);
    // With one tag among the tasks the lines would be hidden, but the chosen garden adds a second
    // one. It stays listed with a count of 0, as otherwise there would be no line to untick.
    EXPECT_EQ(shownTagLines(), (QStringList{"#home (1)", "#garden (0)"}));
    ASSERT_TRUE(tagLine("garden")->isChecked());
    click(tagLine("garden"));
    EXPECT_EQ(handed.last(), TaskFilter());
    // Lets the event loop run once before the lines are read again; with garden cleared only home
    // is left, and the list disappears.
    QTest::qWait(0);
    EXPECT_TRUE(shownTagLines().isEmpty());
}

TEST_F(FilterPanelTest, ShowEverythingClearsTextAndTags) {
    auto* clear = find<QPushButton>("filter-clear");
    EXPECT_FALSE(clear->isVisible());
    panel.setFilter(TaskFilter("  x", {{"home"}, true}), tasks);
    ASSERT_TRUE(clear->isVisible());
    EXPECT_EQ(clear->text(), "Show everything");
    click(clear);
    // One click hands on one empty filter, not one for the text and another for the tags.
    EXPECT_EQ(handed, QList<TaskFilter>{TaskFilter()});
    EXPECT_EQ(find<QLineEdit>("filter-search")->text(), "");
    EXPECT_FALSE(clear->isVisible());
    EXPECT_FALSE(tagLine("home")->isChecked());
}

TEST_F(FilterPanelTest, TwoActionsBeforeTheScreenAnswersBothCount) {
    answering = false;
    click(tagLine("home"));
    click(tagLine("milk"));
    // Without an answer the panel has to build on its own last filter: milk is added to home.
    // Building on the last filter it was given would hand on milk alone.
    EXPECT_EQ(handed.last(), TaskFilter("", {{"home", "milk"}, false}));
}

TEST_F(FilterPanelTest, LeavesRoomForTheAddButtonBelowTheLastLine) {
    QList<Task> many;
    // Sixty tag lines are far more than the 600 pixels of the panel can show, so the column has to
    // scroll.
    for (int i = 0; i < 60; ++i) {
        many.append(task(i + 1, QStringLiteral("#tag%1").arg(i)));
    }
    // The search text makes the filter non-empty, which is what brings up the clear button at the
    // end of the column.
    panel.setFilter(TaskFilter("x", {}), many);
    auto* scroll = panel.findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    QWidget* column = scroll->widget();
    auto* clear = find<QPushButton>("filter-clear");
    QTest::qWait(0);
    // Both values are in the column's coordinates, so the difference is the free space below the
    // button.
    EXPECT_GE(column->height() - clear->geometry().bottom(), FilterPanel::footRoom);
}

}  // namespace
}  // namespace velmora
