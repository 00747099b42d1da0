// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo on the task list screen: the snack bar's "Undo", the keys and the menu entries,
// with real mouse and key events over a real engine.

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "auth/menu/main_menu.h"
#include "todo/features/task_list/tests/screen_fixture.h"
#include "todo/features/task_list/undo_actions.h"

namespace velmora {
namespace {

using testing::ScreenFixture;

class UndoScreenTest : public ScreenFixture {
protected:
    void SetUp() override { startEngine(); }

    QString listId() const { return sync->lists().first().id(); }

    Task add(const QString& name) {
        const Task task = sync->newTask(listId()).withName(name);
        sync->save({task});
        settle();
        return task;
    }

    bool isDone(const Task& task) const {
        const std::optional<Task> stored = sync->task(listId(), task.created());
        return stored && stored->isCompleted();
    }

    void checkBox(const Task& task) {
        clickPart(QStringLiteral("check-%1").arg(task.created()));
        settle();
    }

    QPushButton* snackAction() const {
        auto* bar = window->findChild<SnackBar*>();
        return bar ? bar->actionButton() : nullptr;
    }

    /// Opens the bar's menu with a click and gives its entry `key`.
    QAction* menuEntry(const QString& key) {
        auto* button = find<MainMenu>(QStringLiteral("list-menu"));
        EXPECT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return button->entries()->isVisible(); }));
        for (QAction* action : button->entries()->actions()) {
            if (action->objectName() == key) {
                return action;
            }
        }
        return nullptr;
    }

    void clickEntry(QAction* entry) {
        QMenu* menu = find<MainMenu>(QStringLiteral("list-menu"))->entries();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        settle();
    }

    void closeMenu() {
        QMenu* menu = find<MainMenu>(QStringLiteral("list-menu"))->entries();
        menu->close();
        settle();
    }
};

TEST_F(UndoScreenTest, TheSnackBarOffersToUndoACheckOff) {
    const Task rent = add(QStringLiteral("Pay rent"));
    open();
    checkBox(rent);
    ASSERT_TRUE(isDone(rent));
    EXPECT_EQ(snackText(), "Checked off \"Pay rent\"");
    QPushButton* undo = snackAction();
    ASSERT_TRUE(undo);
    EXPECT_EQ(undo->text(), "Undo");
    QTest::mouseClick(undo, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !isDone(rent); }));
    EXPECT_TRUE(shows(QStringLiteral("task-%1").arg(rent.created())));
}

TEST_F(UndoScreenTest, TheSnackBarOffersToUndoADelete) {
    const Task rent = add(QStringLiteral("Pay rent"));
    open();
    clickPart(QStringLiteral("task-%1").arg(rent.created()));
    clickButton(QStringLiteral("details-delete"));
    auto* confirm = waitFor<QPushButton>(QStringLiteral("confirm-delete-task"));
    ASSERT_TRUE(confirm);
    QTest::mouseClick(confirm, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !sync->task(listId(), rent.created()); }));
    EXPECT_EQ(snackText(), "Deleted \"Pay rent\"");
    ASSERT_TRUE(snackAction());
    QTest::mouseClick(snackAction(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return sync->task(listId(), rent.created()).has_value(); }));
    EXPECT_EQ(sync->task(listId(), rent.created())->name(), "Pay rent");
}

TEST_F(UndoScreenTest, AnUndoInTheSnackBarTakesBackOnlyItsOwnStep) {
    const Task rent = add(QStringLiteral("Pay rent"));
    const Task milk = sync->newTask(listId())
                          .withName("Buy milk")
                          .withCompleted(now.addSecs(-3600).toMSecsSinceEpoch());
    sync->save({milk});
    open();
    clickPart(QStringLiteral("group-recentlyCompleted"));
    checkBox(rent);
    const QPointer<QPushButton> undoCheckOff = snackAction();
    ASSERT_TRUE(undoCheckOff);
    // Reopening makes a step of its own without a bar of its own.
    checkBox(milk);
    ASSERT_FALSE(isDone(milk));
    ASSERT_TRUE(undoCheckOff);
    QTest::mouseClick(undoCheckOff, Qt::LeftButton);
    settle();
    EXPECT_TRUE(isDone(rent));
    EXPECT_FALSE(isDone(milk));
}

TEST_F(UndoScreenTest, TheKeysUndoAndRedoUnlessATextFieldHasTheFocus) {
    const Task rent = add(QStringLiteral("Pay rent"));
    open(QStringLiteral("/"), 1000);
    checkBox(rent);
    ASSERT_TRUE(isDone(rent));
    list()->setFocus();

    QTest::keyClick(list(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return !isDone(rent); }));
    QTest::keyClick(list(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(waitUntil([&] { return isDone(rent); }));
    QTest::keyClick(list(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return !isDone(rent); }));
    QTest::keyClick(list(), Qt::Key_Y, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return isDone(rent); }));

    auto* search = find<QLineEdit>(QStringLiteral("filter-search"));
    ASSERT_TRUE(search);
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("rent"));
    QTest::keyClick(search, Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_EQ(search->text(), "");
    EXPECT_TRUE(isDone(rent));
}

TEST_F(UndoScreenTest, TheMenuNamesWhatUndoAndRedoWouldTakeBack) {
    const Task rent = add(QStringLiteral("Pay rent"));
    open();
    QAction* undo = menuEntry(QStringLiteral("menu-undo"));
    ASSERT_TRUE(undo);
    EXPECT_EQ(undo->text(), "Undo");
    EXPECT_FALSE(undo->isEnabled());
    closeMenu();

    checkBox(rent);
    undo = menuEntry(QStringLiteral("menu-undo"));
    QAction* redo = screen()->undoActions()->redoAction();
    EXPECT_EQ(undo->text(), "Undo check-off");
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(redo->text(), "Redo");
    EXPECT_FALSE(redo->isEnabled());
    clickEntry(undo);
    ASSERT_TRUE(waitUntil([&] { return !isDone(rent); }));

    redo = menuEntry(QStringLiteral("menu-redo"));
    EXPECT_EQ(redo->text(), "Redo check-off");
    EXPECT_EQ(screen()->undoActions()->undoAction()->text(), "Undo");
    clickEntry(redo);
    ASSERT_TRUE(waitUntil([&] { return isDone(rent); }));
}

}  // namespace
}  // namespace velmora
