// SPDX-License-Identifier: GPL-3.0-or-later
// Screenshots of the task list's dialogs and sheets for a person to look at, in both themes at
// a narrow and a wide window: VELMORA_SCREENSHOTS=<folder>.
#include <QLineEdit>

#include "core/tests/support/screenshots.h"
#include "todo/features/task_editor/task_editor.h"
#include "todo/features/task_list/list_commands.h"
#include "todo/features/task_list/tests/screen_fixture.h"

namespace velmora {
namespace {

using testing::ScreenFixture;

// Walks through the dialogs and sheets of the task list and saves a picture of each one, for every
// theme at a width of 420 and of 1200. The single test saves two tasks, then opens a fresh window
// per pass and runs the steps in a fixed order. Each step opens its dialog, saves it and closes it
// again without keeping a change, so that the next step starts from the plain list. `_theme` and
// `_width` have to be set before a step runs, because `save` builds the file name from them.
class DialogScreenshotsTest : public ScreenFixture {
protected:
    QString listId() const { return sync->lists().first().id(); }

    // A null widget is reported under the picture's name and ends only this helper, so the
    // remaining pictures are still attempted. Files are named like list-<theme>-420.png.
    void save(QWidget* widget, const QString& what) {
        ASSERT_TRUE(widget) << what.toStdString();
        settle();
        widget->grab().save(QStringLiteral("%1/%2-%3-%4.png")
                                .arg(testing::screenshotFolder(), what, _theme)
                                .arg(_width));
    }

    // Searches the application's top-level windows, not the children of `window`. Gives null when
    // none with this name shows up before the wait runs out.
    static QWidget* shownWindow(const QString& key) {
        QWidget* found = nullptr;
        waitUntil([&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top->isVisible() && top->objectName() == key) {
                    found = top;
                }
            }
            return found != nullptr;
        });
        return found;
    }

    // Accepts null, so a dialog that never opened is reported as a failure here instead of
    // crashing the run.
    static void press(QWidget* in, const char* key) {
        auto* button = in ? in->findChild<QAbstractButton*>(QLatin1String(key)) : nullptr;
        ASSERT_TRUE(button) << key;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void findAndReplace() {
        for (const MainMenuItem& item : listCommands(screen(), *sync, sync->lists().first())) {
            if (item.value == QLatin1String("menu-find-replace")) {
                item.action();
            }
        }
        QWidget* dialog = shownWindow(QStringLiteral("find-replace-dialog"));
        ASSERT_TRUE(dialog);
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("find-text")), "rent");
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("replace-text")), "lease");
        save(dialog, QStringLiteral("find-replace-options"));
        press(dialog, "find-replace-preview");
        // The apply button becomes enabled once the preview is ready; a picture taken sooner could
        // miss the list of changes.
        waitUntil([&] {
            return dialog->findChild<QWidget*>(QStringLiteral("find-replace-apply"))->isEnabled();
        });
        save(dialog, QStringLiteral("find-replace"));
        // Leaves without applying, so the task names still contain "rent" in the next pass.
        QTest::keyClick(dialog, Qt::Key_Escape);
        waitUntil([&] { return !dialog->isVisible(); });
    }

    void details(const Task& task) {
        clickPart(QStringLiteral("task-%1").arg(task.created()));
        QWidget* sheet = waitFor<QWidget>(QStringLiteral("task-details-sheet"));
        save(sheet, QStringLiteral("details"));
        QTest::keyClick(sheet, Qt::Key_Escape);
        // Waits until the sheet has left the widget tree, not just until it is hidden, so that a
        // later lookup cannot find it.
        waitUntil(
            [&] { return !window->findChild<QWidget*>(QStringLiteral("task-details-sheet")); });
    }

    void filter() {
        // From 860 on the filter is pictured as part of the window. Of the two widths used, 1200
        // takes this branch and 420 opens the sheet.
        if (_width >= 860) {
            save(window, QStringLiteral("filter-side"));
            return;
        }
        clickButton(QStringLiteral("filter-button"));
        QWidget* sheet = waitFor<QWidget>(QStringLiteral("filter-sheet"));
        save(sheet, QStringLiteral("filter-sheet"));
        press(sheet, "filter-close");
        waitUntil([&] { return !sheet->isVisible(); });
    }

    void discard() {
        clickButton(QStringLiteral("add-task"));
        auto* editor = waitFor<TaskEditor>(QStringLiteral("task-editor"));
        ASSERT_TRUE(editor);
        // The typed name is what makes Escape ask before closing; an untouched editor has nothing
        // to discard.
        QTest::keyClicks(editor->findChild<QWidget*>(QStringLiteral("editor-name")), "Buy milk");
        save(editor, QStringLiteral("editor"));
        QTest::keyClick(editor, Qt::Key_Escape);
        QWidget* question = waitFor<QWidget>(QStringLiteral("discard-dialog"));
        save(question, QStringLiteral("discard"));
        press(question, "confirm-discard");
        waitUntil([&] { return !window->findChild<TaskEditor*>(); });
    }

    QString _theme;
    int _width = 0;
};

TEST_F(DialogScreenshotsTest, Screenshots) {
    if (testing::screenshotFolder().isEmpty()) {
        GTEST_SKIP() << "set VELMORA_SCREENSHOTS to a folder to take them";
    }
    startEngine();
    const Task rent = sync->newTask(listId())
                          .withName(QStringLiteral("Pay rent #home"))
                          .withNotes(QStringLiteral("Transfer before the 3rd."))
                          .withDue(QDateTime(now.date().addDays(1), QTime(12, 0)));
    // Both names contain "rent", which gives the find and replace preview two tasks to list.
    sync->save({rent, sync->newTask(listId()).withName(QStringLiteral("Split rent #work"))});
    testing::inEachTheme([&](const QString& theme) {
        _theme = theme;
        for (const int width : {420, 1200}) {
            _width = width;
            // The window of the pass before is removed first, so each theme and width starts with
            // a newly built one.
            delete window;
            open(QStringLiteral("/"), width);
            save(window, QStringLiteral("list"));
            findAndReplace();
            // Read back from the engine instead of using `rent`, the copy from before the save.
            details(*sync->task(listId(), rent.created()));
            filter();
            discard();
        }
    });
}

}  // namespace
}  // namespace velmora
