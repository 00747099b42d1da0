// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>

#include "todo/features/model_base/calendar_days.h"
#include "todo/features/task_list/tests/screen_fixture.h"

namespace velmora {
namespace {

using testing::ScreenFixture;

// Reads the task list through QAccessible and checks the tree it offers: the list, one item per
// row, and the parts of each row such as check box, buttons and grip. SetUp() saves one dated and
// one undated task before it opens the page, then takes the list's interface, from which rowOf()
// and partOf() walk down. Presses go through the action interface and their effect is read from
// the engine or from the rows. Row and part interfaces belong to the rows as they are, so the
// tests look them up again after a change.
struct PartSeen {
    QAccessible::Role role;
    QString name;
};

// Lets EXPECT_EQ compare whole lists of parts; the PrintTo() below makes a mismatch print role
// numbers and names.
bool operator==(const PartSeen& a, const PartSeen& b) {
    return a.role == b.role && a.name == b.name;
}

void PrintTo(const PartSeen& part, std::ostream* out) {
    *out << "(" << int(part.role) << ", " << part.name.toStdString() << ")";
}

// While collecting, it also checks that the way back agrees with the way down: each part names
// this row as its parent and its own index in it. `row` must not be null.
QList<PartSeen> partsOf(QAccessibleInterface* row) {
    QList<PartSeen> parts;
    for (int index = 0; index < row->childCount(); ++index) {
        QAccessibleInterface* part = row->child(index);
        parts.append({part->role(), part->text(QAccessible::Name)});
        EXPECT_EQ(row->indexOfChild(part), index);
        EXPECT_EQ(part->parent(), row);
    }
    return parts;
}

// The list as assistive tools reach it: through QAccessible, on the real screen and engine.
class TaskListAccessibleTest : public ScreenFixture {
protected:
    // The tasks are saved before the page opens, so they are in its first set of rows. The list's
    // interface comes last because it needs the list widget.
    void SetUp() override {
        startEngine();
        RepeatRule weekly;
        weekly.days = 7;
        const QString listId = sync->lists().first().id();
        // Due date, notes and repeat rule each add a button to the row, so this task shows them
        // all; the other task has none of them.
        dated = sync->newTask(listId)
                    .withName(QStringLiteral("Pay rent"))
                    .withDue(addDays(now, 1))
                    .withNotes(QStringLiteral("Bank transfer"))
                    .withRepeat(weekly);
        sync->save({dated});
        undated = sync->newTask(listId).withName(QStringLiteral("Read a book"));
        sync->save({undated});
        open();
        // QAccessible keeps this interface in its cache and owns it, so the test never deletes it.
        listIface = QAccessible::queryAccessibleInterface(list());
        ASSERT_TRUE(listIface);
    }

    // A row's number in the model is also its child index in the list. A missing key records a
    // failure and gives null, so callers assert before they use the result.
    QAccessibleInterface* rowOf(const QString& key) const {
        const auto row = rows()->rowOfKey(key);
        EXPECT_TRUE(row) << key.toStdString();
        return row ? listIface->child(*row) : nullptr;
    }

    // Gives the first part with the role, which is enough for the check box; a row may hold
    // several buttons. Null when the row or the part is missing.
    QAccessibleInterface* partOf(const QString& rowKey, QAccessible::Role role) const {
        QAccessibleInterface* row = rowOf(rowKey);
        for (int index = 0; row && index < row->childCount(); ++index) {
            if (row->child(index)->role() == role) {
                return row->child(index);
            }
        }
        return nullptr;
    }

    // The same number follows each prefix: "task-" names the row, "check-" the check box painted
    // in it.
    QString key(const char* prefix, const Task& task) const {
        return QLatin1String(prefix) + QString::number(task.created());
    }

    // Both are empty tasks until SetUp() puts the saved ones in their place; the tests need them
    // for created().
    Task dated{0, QString(), QString()};
    Task undated{0, QString(), QString()};
    QAccessibleInterface* listIface = nullptr;
};

TEST_F(TaskListAccessibleTest, TheListHasOneListItemPerRow) {
    EXPECT_EQ(listIface->role(), QAccessible::List);
    // Headings are rows too, so the count is that of the model and not the number of tasks.
    EXPECT_EQ(listIface->childCount(), rows()->rowCount());
    for (int row = 0; row < listIface->childCount(); ++row) {
        QAccessibleInterface* item = listIface->child(row);
        ASSERT_TRUE(item && item->isValid()) << row;
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        EXPECT_EQ(listIface->indexOfChild(item), row);
        EXPECT_EQ(item->parent(), listIface);
        // Compares pointers: a second request must hand out the same object, not an equal one.
        EXPECT_EQ(listIface->child(row), item) << "asked twice, the same row";
    }
}

TEST_F(TaskListAccessibleTest, TaskRowsNameTheTaskTheDateLineAndEachPart) {
    QAccessibleInterface* row = rowOf(key("task-", dated));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(QAccessible::Name), "Pay rent");
    EXPECT_EQ(row->text(QAccessible::Description), "Due tomorrow");
    // No grip here, unlike in the undated row below: a dated task stays where its date puts it, so
    // there is nothing to drag.
    EXPECT_EQ(partsOf(row), (QList<PartSeen>{{QAccessible::CheckBox, "Mark done: Pay rent"},
                                             {QAccessible::Button, "Due tomorrow"},
                                             {QAccessible::Button, "Notes"},
                                             {QAccessible::Button, "Repeats"}}));

    QAccessibleInterface* plain = rowOf(key("task-", undated));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->text(QAccessible::Description), "");
    EXPECT_EQ(partsOf(plain), (QList<PartSeen>{{QAccessible::CheckBox, "Mark done: Read a book"},
                                               {QAccessible::Grip, "Drag to reorder"}}));

    // Each part sits where it is painted.
    const QRect check = list()->partRect(key("check-", undated));
    // partRect() is in viewport coordinates while accessible rectangles are in screen coordinates,
    // so the corner is mapped before comparing.
    const QRect global(list()->viewport()->mapToGlobal(check.topLeft()), check.size());
    EXPECT_EQ(plain->child(0)->rect(), global);
    // Each level answers only for its own children: the row finds the check box at this point, the
    // list finds the row.
    EXPECT_EQ(plain->childAt(global.center().x(), global.center().y()), plain->child(0));
    EXPECT_EQ(listIface->childAt(global.center().x(), global.center().y()), plain);
}

TEST_F(TaskListAccessibleTest, TheCheckBoxPressChecksTheTaskOffInTheEngine) {
    QAccessibleInterface* check = partOf(key("task-", undated), QAccessible::CheckBox);
    ASSERT_TRUE(check);
    EXPECT_TRUE(check->state().checkable);
    EXPECT_FALSE(check->state().checked);
    EXPECT_FALSE(check->state().disabled);
    ASSERT_TRUE(check->actionInterface());
    EXPECT_TRUE(check->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));

    // Presses as an assistive tool does, with no mouse or key event; the engine must hold the
    // completed task afterwards.
    check->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settle();
    const QString listId = sync->lists().first().id();
    ASSERT_TRUE(sync->task(listId, undated.created())->completed().has_value());

    // The completed group opens on a click on its heading; the row then says it is done.
    clickPart(QStringLiteral("group-recentlyCompleted"));
    // Fetched again because checking off and opening the group changed the rows; `check` belonged
    // to the old ones.
    QAccessibleInterface* done = partOf(key("task-", undated), QAccessible::CheckBox);
    ASSERT_TRUE(done);
    EXPECT_TRUE(done->state().checked);
    EXPECT_EQ(done->text(QAccessible::Name), "Mark not done: Read a book");
}

TEST_F(TaskListAccessibleTest, HeadingsExposeTheirExpandButtonCountAndAddButton) {
    QAccessibleInterface* heading = rowOf(QStringLiteral("group-next"));
    ASSERT_TRUE(heading);
    // The name joins title and count. The one task is the dated one, due tomorrow; the undated
    // task sits in another group.
    EXPECT_EQ(heading->text(QAccessible::Name), "Next, 1");
    EXPECT_TRUE(heading->state().expandable);
    EXPECT_TRUE(heading->state().expanded);
    EXPECT_EQ(partsOf(heading), (QList<PartSeen>{{QAccessible::Button, "Collapse"},
                                                 {QAccessible::StaticText, "1"},
                                                 {QAccessible::Button, "Add a task to Next"}}));

    QAccessibleInterface* expand = heading->child(0);
    EXPECT_TRUE(expand->state().expanded);
    expand->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    settle();
    EXPECT_FALSE(shows(key("task-", dated)));
    // The old pointer can still be asked after the rows changed: it has to report itself invalid
    // instead of speaking for whatever row is there now.
    EXPECT_FALSE(expand->isValid()) << "a part of the rows before the change";

    // A new lookup gives the heading of the current rows, whose button has changed its name from
    // "Collapse" to "Expand".
    QAccessibleInterface* collapsed = rowOf(QStringLiteral("group-next"));
    ASSERT_TRUE(collapsed);
    EXPECT_TRUE(collapsed->state().collapsed);
    EXPECT_FALSE(collapsed->state().expanded);
    EXPECT_EQ(collapsed->child(0)->text(QAccessible::Name), "Expand");
}

TEST_F(TaskListAccessibleTest, TheCurrentRowIsTheFocusedChild) {
    const int row = *rows()->rowOfKey(key("task-", undated));
    // The list gets the focus before the row is made current, since focusChild() is asked for the
    // row that has both.
    list()->setFocus();
    list()->setCurrentIndex(rows()->index(row));
    QAccessibleInterface* focused = listIface->focusChild();
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused, listIface->child(row));
    EXPECT_TRUE(focused->state().focused);
    EXPECT_TRUE(focused->state().selected);
}

}  // namespace
}  // namespace velmora
