// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo on the task list screen: the snack bar's "Undo", the keys and the menu entries,
// with real mouse and key events over a real engine.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/tests/support/reference_server.h"
#include "core/tests/support/screenshots.h"
#include "todo/features/shell/main_menu.h"
#include "todo/features/task_list/tests/screen_fixture.h"
#include "todo/features/task_list/undo_actions.h"
#include "todo/features/tasks/task_transfer.h"

namespace velmora {
namespace {

using testing::ScreenFixture;

// Drives the task list screen with clicks and key presses and checks the outcome in the sync
// engine, which the screen and the tests share. A typical test stores tasks, opens the screen,
// changes something there and then undoes it through the snack bar's button, the shortcut keys or
// the menu. Undo runs asynchronously, so the tests wait for the stored state to change before they
// check further. Helpers that look for widgets work on the current window, so open() has to come
// before them.
class UndoScreenTest : public ScreenFixture {
protected:
    // Only the engine starts here, not the screen, so a test can store tasks or swap the engine
    // before it calls open().
    void SetUp() override { startEngine(); }

    // Takes the first list without a check, so the engine must already hold one.
    QString listId() const { return sync->lists().first().id(); }

    // The returned value is the task as it was saved and does not follow later edits. Tests use
    // its created() as the key to look up the stored state.
    Task add(const QString& name) {
        const Task task = sync->newTask(listId()).withName(name);
        sync->save({task});
        settle();
        return task;
    }

    // A task that is no longer stored counts as not done, so a false result alone does not show
    // that the task still exists.
    bool isDone(const Task& task) const {
        const std::optional<Task> stored = sync->task(listId(), task.created());
        return stored && stored->isCompleted();
    }

    // Works as a toggle: a click on an open task checks it off, and a click on a completed one
    // reopens it.
    void checkBox(const Task& task) {
        clickPart(QStringLiteral("check-%1").arg(task.created()));
        settle();
    }

    // Looks the bar up again on each call, so the result belongs to the bar found at that moment.
    // Null when there is no bar.
    QPushButton* snackAction() const {
        auto* bar = window->findChild<SnackBar*>();
        return bar ? bar->actionButton() : nullptr;
    }

    /// Opens the bar's menu with a click and gives its entry `key`.
    QAction* menuEntry(const QString& key) {
        auto* button = find<MainMenu>(QStringLiteral("list-menu"));
        EXPECT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
        // The menu must be on screen before an entry can be clicked by its position. It stays open
        // on return, so a call is followed by clickEntry() or closeMenu().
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
        // The click lands in the middle of the entry's rectangle, so it passes through the menu's
        // own mouse handling instead of calling trigger() on the action. The menu must already be
        // open.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        settle();
    }

    /// Clicks a control of a dialog (a window of its own) once it is shown.
    void clickIn(const QString& key) {
        QAbstractButton* button = nullptr;
        // Each poll scans the top-level windows again, because the dialog may not exist yet on the
        // first one. A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(waitUntil([&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top->isVisible() && (button = top->findChild<QAbstractButton*>(key)) &&
                    button->isVisible()) {
                    return true;
                }
            }
            return false;
        })) << key.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QStringList names() const {
        QStringList found;
        for (const Task& task : sync->tasksFor(listId())) {
            found.append(task.name());
        }
        // Sorted, so that comparisons do not depend on the order in which the engine gives the
        // tasks.
        found.sort();
        return found;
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
    EXPECT_EQ(snackText(), "Checked off “Pay rent”");
    QPushButton* undo = snackAction();
    ASSERT_TRUE(undo);
    EXPECT_EQ(undo->text(), "Undo");
    QTest::mouseClick(undo, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !isDone(rent); }));
    // The task must also be back on the screen, not only open again in the engine.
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
    // The engine has to lose the task first; otherwise the wait after the undo would succeed at
    // once without proving anything.
    ASSERT_TRUE(waitUntil([&] { return !sync->task(listId(), rent.created()); }));
    EXPECT_EQ(snackText(), "Deleted “Pay rent”");
    ASSERT_TRUE(snackAction());
    QTest::mouseClick(snackAction(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return sync->task(listId(), rent.created()).has_value(); }));
    EXPECT_EQ(sync->task(listId(), rent.created())->name(), "Pay rent");
}

TEST_F(UndoScreenTest, TheSnackBarOffersToUndoAnImportAndAFindAndReplace) {
    add(QStringLiteral("Pay rent"));
    open();
    clickEntry(menuEntry(QStringLiteral("menu-import")));
    auto* paste = waitFor<QPlainTextEdit>(QStringLiteral("import-text"));
    ASSERT_TRUE(paste);
    // The pasted text comes from exportTasks(), so the import reads the same format that the
    // export writes.
    paste->setPlainText(
        exportTasks({Task(5, "elsewhere", "Buy milk", 1), Task(6, "elsewhere", "Split rent", 1)}));
    clickIn(QStringLiteral("import-ok"));
    clickIn(QStringLiteral("import-summary-ok"));
    ASSERT_TRUE(waitUntil([&] { return snackText() == "2 tasks imported"; }))
        << snackText().toStdString();
    ASSERT_EQ(names(), QStringList({"Buy milk", "Pay rent", "Split rent"}));
    ASSERT_TRUE(snackAction());
    QTest::mouseClick(snackAction(), Qt::LeftButton);
    // The import is one step: a single undo removes both new tasks and leaves the one that was
    // there before.
    ASSERT_TRUE(waitUntil([&] { return names() == QStringList({"Pay rent"}); }));

    // With this task two names contain "rent" again, which gives the "Changed 2 tasks" expected
    // below.
    add(QStringLiteral("Split rent"));
    clickEntry(menuEntry(QStringLiteral("menu-find-replace")));
    auto* find = waitFor<QLineEdit>(QStringLiteral("find-text"));
    ASSERT_TRUE(find);
    QTest::keyClicks(find, QStringLiteral("rent"));
    QTest::keyClicks(window->findChild<QLineEdit*>(QStringLiteral("replace-text")),
                     QStringLiteral("lease"));
    clickIn(QStringLiteral("find-replace-preview"));
    clickIn(QStringLiteral("find-replace-apply"));
    ASSERT_TRUE(waitUntil([&] { return snackText() == "Changed 2 tasks"; }))
        << snackText().toStdString();
    ASSERT_EQ(names(), QStringList({"Pay lease", "Split lease"}));
    ASSERT_TRUE(snackAction());
    QTest::mouseClick(snackAction(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return names() == QStringList({"Pay rent", "Split rent"}); }));
}

TEST_F(UndoScreenTest, AnUndoInTheSnackBarTakesBackOnlyItsOwnStep) {
    const Task rent = add(QStringLiteral("Pay rent"));
    // Completed one hour before the fixture's time (3600 seconds), so that it is listed in the
    // recently completed group, which is clicked below to reach its check box.
    const Task milk = sync->newTask(listId())
                          .withName("Buy milk")
                          .withCompleted(now.addSecs(-3600).toMSecsSinceEpoch());
    sync->save({milk});
    open();
    clickPart(QStringLiteral("group-recentlyCompleted"));
    checkBox(rent);
    // A QPointer turns null if the button is destroyed, so the second assertion on it proves that
    // the first bar outlived the next step.
    const QPointer<QPushButton> undoCheckOff = snackAction();
    ASSERT_TRUE(undoCheckOff);
    // Reopening makes a step of its own without a bar of its own.
    checkBox(milk);
    ASSERT_FALSE(isDone(milk));
    ASSERT_TRUE(undoCheckOff);
    QTest::mouseClick(undoCheckOff, Qt::LeftButton);
    // Nothing is expected to change, so there is no condition to wait for. The button carries the
    // number of the check-off step, which is no longer the latest after the reopening, and so both
    // tasks stay as they are.
    settle();
    EXPECT_TRUE(isDone(rent));
    EXPECT_FALSE(isDone(milk));
}

TEST_F(UndoScreenTest, TheKeysUndoAndRedoUnlessATextFieldHasTheFocus) {
    const Task rent = add(QStringLiteral("Pay rent"));
    open(QStringLiteral("/"), 1000);
    checkBox(rent);
    ASSERT_TRUE(isDone(rent));
    // The shortcuts work only while the focus is on the screen or one of its children.
    list()->setFocus();

    QTest::keyClick(list(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return !isDone(rent); }));
    QTest::keyClick(list(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(waitUntil([&] { return isDone(rent); }));
    // This undo gives Ctrl+Y something to redo, so that both redo keys are tried on the same step.
    QTest::keyClick(list(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return !isDone(rent); }));
    QTest::keyClick(list(), Qt::Key_Y, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return isDone(rent); }));

    auto* search = find<QLineEdit>(QStringLiteral("filter-search"));
    ASSERT_TRUE(search);
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("rent"));
    // The field uses the key for its own text: the typed "rent" goes away, while the check-off
    // made earlier stays.
    QTest::keyClick(search, Qt::Key_Z, Qt::ControlModifier);
    settle();
    EXPECT_EQ(search->text(), "");
    EXPECT_TRUE(isDone(rent));
}

TEST_F(UndoScreenTest, TheStepsStayWhenTheUserGoesToAnotherPage) {
    const Task rent = add(QStringLiteral("Pay rent"));
    open();
    checkBox(rent);
    const QPointer<TaskListScreen> first = screen();
    router->go(QStringLiteral("/lists"));
    settle();
    router->go(QStringLiteral("/lists/") + listId());
    // Waits until the old screen is destroyed and a new one exists, so the checks below cannot
    // read the old screen's actions by mistake.
    ASSERT_TRUE(waitUntil([&] { return !first && screen(); }));
    QAction* undo = screen()->undoActions()->undoAction();
    EXPECT_EQ(undo->text(), "Undo check-off");
    EXPECT_TRUE(undo->isEnabled());
    list()->setFocus();
    QTest::keyClick(list(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return !isDone(rent); }));
}

TEST_F(UndoScreenTest, TheMenuNamesWhatUndoAndRedoWouldTakeBack) {
    const Task rent = add(QStringLiteral("Pay rent"));
    open();
    QAction* undo = menuEntry(QStringLiteral("menu-undo"));
    ASSERT_TRUE(undo);
    // With no step on the stack the entry has the bare label and is disabled.
    EXPECT_EQ(undo->text(), "Undo");
    EXPECT_FALSE(undo->isEnabled());
    closeMenu();

    checkBox(rent);
    undo = menuEntry(QStringLiteral("menu-undo"));
    // Read from the screen directly, because the menu is already open and a second click on its
    // button is not wanted.
    QAction* redo = screen()->undoActions()->redoAction();
    EXPECT_EQ(undo->text(), "Undo check-off");
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(redo->text(), "Redo");
    EXPECT_FALSE(redo->isEnabled());
    clickEntry(undo);
    ASSERT_TRUE(waitUntil([&] { return !isDone(rent); }));

    // After the undo the labels trade places: redo now names the check-off, and undo is back to
    // its bare form.
    redo = menuEntry(QStringLiteral("menu-redo"));
    EXPECT_EQ(redo->text(), "Redo check-off");
    EXPECT_EQ(screen()->undoActions()->undoAction()->text(), "Undo");
    clickEntry(redo);
    ASSERT_TRUE(waitUntil([&] { return isDone(rent); }));
}

TEST_F(UndoScreenTest, TheSnackBarOffersToUndoAMove) {
    // A signed-in engine in place of the guest's, which cannot move tasks.
    sync->dispose();
    ReferenceServer server;
    startEngine(QStringLiteral("ana"), server.baseUrl(),
                server.registerUser(QStringLiteral("ana@example.com")));
    // createList() gives an id that the sync replaces with another one. Asking currentListId()
    // again after the sync yields the new id, and the assertion that the two differ shows that the
    // list reached the server.
    const QString work = sync->currentListId(*sync->createList(QStringLiteral("Work")));
    awaitTask(sync->sync());
    const QString workId = sync->currentListId(work);
    const QString home = sync->defaultListId().value_or(QString());
    ASSERT_NE(workId, work) << "the list did not reach the server";
    const Task report = sync->newTask(home).withName("Report");
    sync->save({report});
    awaitTask(sync->sync());
    open();
    settle();

    clickPart(QStringLiteral("task-%1").arg(report.created()));
    clickButton(QStringLiteral("details-move"));
    // The button's name contains the id the list has after the sync, so the earlier one would not
    // find it.
    auto* target = waitFor<QPushButton>(QStringLiteral("move-to-") + workId);
    ASSERT_TRUE(target);
    QTest::mouseClick(target, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return snackText() == "Moved to “Work”"; }, 10000))
        << snackText().toStdString();
    ASSERT_FALSE(sync->task(home, report.created()));
    ASSERT_TRUE(snackAction());
    QTest::mouseClick(snackAction(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return sync->task(home, report.created()).has_value(); }, 10000));
    // Undoing a move has two halves: the task returns to its old list under the same created(),
    // and no copy stays in the target list.
    EXPECT_TRUE(sync->tasksFor(workId).isEmpty());
    EXPECT_EQ(sync->task(home, report.created())->name(), "Report");
}

// Screenshots for a person to look at: VELMORA_SCREENSHOTS=<folder>.
TEST_F(UndoScreenTest, Screenshots) {
    const QString folder = testing::screenshotFolder();
    if (folder.isEmpty()) {
        GTEST_SKIP() << "set VELMORA_SCREENSHOTS to a folder to take them";
    }
    const Task rent = add(QStringLiteral("Pay the rent for the flat on the high street"));
    testing::inEachTheme([&](const QString& shade) {
        // Each theme gives four pictures, the bar and the menu at both widths, with theme and
        // width in the file name, such as "undo-bar-" plus the theme plus "-420.png".
        for (const int width : {420, 1200}) {
            open(QStringLiteral("/"), width);
            checkBox(rent);
            window->grab().save(
                QStringLiteral("%1/undo-bar-%2-%3.png").arg(folder, shade).arg(width));
            ASSERT_TRUE(menuEntry(QStringLiteral("menu-undo")));
            find<MainMenu>(QStringLiteral("list-menu"))
                ->entries()
                ->grab()
                .save(QStringLiteral("%1/undo-menu-%2-%3.png").arg(folder, shade).arg(width));
            closeMenu();
            // The same task serves each pass, so it is reopened here for the next one to check off
            // again.
            sync->uncheckTask(*sync->task(listId(), rent.created()));
            delete window;
            // Cleared so that no pointer to the deleted window is left for the next pass.
            window = nullptr;
        }
    });
}

}  // namespace
}  // namespace velmora
