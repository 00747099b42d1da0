// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTimer>

#include "core/base/errors.h"
#include "todo/features/find_replace/find_replace_dialog.h"
#include "todo/features/task_list/list_commands.h"
#include "todo/features/task_list/tests/menu_fixture.h"

namespace velmora {
namespace {

using testing::GuestDevice;
using testing::MenuFixture;

// Works the find and replace dialog as a user would, on a guest's list, and ends with a direct
// test of the function that computes the preview. `open` starts the dialog from the list's menu
// command; the helpers then fill in the form, ask for the preview and read its rows. Applying is
// checked through the snack bar and through `names`, which reads the tasks back from the engine.
// The dialog has a form face and a preview face, and `summary` is empty while the form is up,
// which is how `preview` knows when the result has arrived.
class FindReplaceDialogTest : public MenuFixture {
protected:
    QDialog* open() {
        for (const MainMenuItem& item :
             listCommands(screen, device.sync, *device.sync.list(device.listId()))) {
            if (item.value == QStringLiteral("menu-find-replace")) {
                item.action();
            }
        }
        QDialog* found = dialog(QStringLiteral("find-replace-dialog"));
        // EXPECT instead of ASSERT, because a function that returns a value cannot use ASSERT.
        // Callers check for null themselves.
        EXPECT_NE(found, nullptr);
        if (found) {
            // Watches the list's model from here on and ends the run at the first signal or index
            // that breaks the rules of Qt's item models. Kept in a member so that it lasts as long
            // as the test.
            tester = std::make_unique<QAbstractItemModelTester>(
                part<QListView>(found, "find-replace-changes")->model(),
                QAbstractItemModelTester::FailureReportingMode::Fatal);
        }
        return found;
    }

    void type(QDialog* d, const char* key, const QString& text) {
        auto* edit = part<QLineEdit>(d, key);
        // Typing replaces the old text because it is selected first. An empty `text` sends no keys
        // and so would leave the old text in place.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    static void tick(QDialog* d, const char* key, bool on) {
        auto* box = part<QCheckBox>(d, key);
        // Clicks only when the state differs, so asking for the state it already has does not flip
        // it.
        if (box->isChecked() != on) {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        }
    }

    static QString summary(QDialog* d) {
        auto* label = part<QLabel>(d, "find-replace-summary");
        // A hidden label counts as empty, so text left over from an earlier preview is not taken
        // for a new one.
        return label->isVisible() ? label->text() : QString();
    }

    // Shows the preview and waits until its face is up.
    void preview(QDialog* d) {
        click(d, "find-replace-preview");
        ASSERT_TRUE(waitUntil([&] { return !summary(d).isEmpty(); }, 20000));
    }

    static QStringList rows(QDialog* d) {
        QAbstractItemModel* model = part<QListView>(d, "find-replace-changes")->model();
        QStringList texts;
        for (int row = 0; row < model->rowCount(); ++row) {
            texts << model->index(row, 0).data().toString();
        }
        return texts;
    }

    QStringList names() const {
        QStringList result;
        for (const Task& task : device.sync.tasksFor(device.listId())) {
            // Notes are joined on with " / ", so one comparison covers both fields.
            result << task.name() +
                          (task.notes() ? QStringLiteral(" / ") + *task.notes() : QString());
        }
        return result;
    }

    GuestDevice device;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(FindReplaceDialogTest, EmptyFindDoesNothingAndBadPatternShowsTheEngineMessage) {
    device.add(QStringLiteral("Buy milk"));
    QDialog* d = open();
    ASSERT_NE(d, nullptr);
    auto* find = part<QLineEdit>(d, "find-text");
    // The field the keyboard goes to once the window system makes the dialog active.
    EXPECT_EQ(d->focusWidget(), find);
    EXPECT_FALSE(part<QWidget>(d, "find-replace-preview")->isEnabled());
    QTest::keyClick(find, Qt::Key_Return);
    // Gives a preview that should not start the time to show up before the checks.
    QTest::qWait(20);
    EXPECT_TRUE(shown(QStringLiteral("find-replace-dialog")));
    EXPECT_EQ(summary(d), QString());

    tick(d, "find-regex", true);
    // The group is not closed, so the pattern cannot be compiled.
    type(d, "find-text", QStringLiteral("(milk"));
    QTest::keyClick(find, Qt::Key_Return);
    auto* error = part<QLabel>(d, "find-error");
    ASSERT_TRUE(waitUntil([&] { return error->isVisible(); }));
    EXPECT_TRUE(error->text().startsWith(QStringLiteral("Not a regular expression: ")))
        << error->text().toStdString();
    // More than the fixed prefix has to be there: the reason given by the regular expression
    // engine follows it.
    EXPECT_GT(error->text().size(), QStringLiteral("Not a regular expression: ").size());
    // Completes the pattern to "(milk)". The message goes with the edit itself, without another
    // preview.
    QTest::keyClicks(find, QStringLiteral(")"));
    EXPECT_FALSE(error->isVisible());
}

TEST_F(FindReplaceDialogTest, CompletedTasksOnlyWhenIncluded) {
    Task done = device.add(QStringLiteral("Old milk"));
    // Checked off, the only task that matches is a completed one, so the first preview finds
    // nothing.
    device.sync.checkOffTask(done);
    device.add(QStringLiteral("Bread"));
    QDialog* d = open();
    ASSERT_NE(d, nullptr);
    type(d, "find-text", QStringLiteral("milk"));
    preview(d);
    EXPECT_EQ(summary(d), QStringLiteral("No matches found."));
    EXPECT_FALSE(part<QWidget>(d, "find-replace-apply")->isVisible());

    click(d, "find-replace-back");
    // Going back keeps what was typed, so the second preview needs only the new settings.
    EXPECT_EQ(part<QLineEdit>(d, "find-text")->text(), QStringLiteral("milk"));
    tick(d, "find-completed", true);
    type(d, "replace-text", QStringLiteral("cheese"));
    preview(d);
    EXPECT_EQ(summary(d), QStringLiteral("1 task will change."));
    EXPECT_EQ(rows(d), QStringList{QStringLiteral("Old milk \u2192 Old cheese")});
}

TEST_F(FindReplaceDialogTest, BackAndNewReplacementGivesAFreshPreviewAndEmptiedNotesShowRemoved) {
    Task task = device.add(QStringLiteral("Call home"));
    device.sync.save({task.withNotes(QStringLiteral("home"))});
    QDialog* d = open();
    ASSERT_NE(d, nullptr);
    type(d, "find-text", QStringLiteral("home"));
    type(d, "replace-text", QStringLiteral("mum"));
    preview(d);
    // One row per task, with a line for each changed field: the name first, then the notes.
    EXPECT_EQ(rows(d), QStringList{QStringLiteral("Call home \u2192 Call mum\nhome \u2192 mum")});
    click(d, "find-replace-back");
    // Cleared directly, as `type` with an empty text would send no keys.
    part<QLineEdit>(d, "replace-text")->clear();
    preview(d);
    // The name would become "Call ", which is kept; the notes go.
    EXPECT_EQ(rows(d),
              QStringList{QStringLiteral("Call home \u2192 Call \nhome \u2192 (removed)")});
}

TEST_F(FindReplaceDialogTest, OnlyTickedTasksChangeInOneSave) {
    for (const char* name : {"milk one", "milk two", "milk three"}) {
        device.add(QString::fromLatin1(name));
    }
    QDialog* d = open();
    ASSERT_NE(d, nullptr);
    type(d, "find-text", QStringLiteral("milk"));
    type(d, "replace-text", QStringLiteral("oat milk"));
    preview(d);
    EXPECT_EQ(summary(d), QStringLiteral("3 tasks will change."));
    auto* list = part<QListView>(d, "find-replace-changes");
    const QModelIndex second = list->model()->index(1, 0);
    // A click in the middle of the row, not only on its box, takes the tick away.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(second).center());
    EXPECT_EQ(second.data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    EXPECT_EQ(part<QCheckBox>(d, "find-replace-all")->checkState(), Qt::PartiallyChecked);

    // Created after the tasks were added, so it counts only what applying does.
    QSignalSpy changes(&device.sync, &TodoSync::changed);
    click(d, "find-replace-apply");
    EXPECT_EQ(snackText(), QStringLiteral("Changed 2 tasks"));
    // Two tasks change but the signal comes once: they go to the engine in a single save.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(names(), QStringList({QStringLiteral("oat milk one"), QStringLiteral("milk two"),
                                    QStringLiteral("oat milk three")}));
}

TEST_F(FindReplaceDialogTest, NothingTickedChangesNothing) {
    device.add(QStringLiteral("milk"));
    device.add(QStringLiteral("more milk"));
    QDialog* d = open();
    ASSERT_NE(d, nullptr);
    type(d, "find-text", QStringLiteral("milk"));
    preview(d);
    auto* all = part<QCheckBox>(d, "find-replace-all");
    // All rows start ticked, so one click on the common box clears every one of them.
    QTest::mouseClick(all, Qt::LeftButton, {}, QPoint(8, all->height() / 2));
    EXPECT_EQ(all->checkState(), Qt::Unchecked);
    // Applying stays possible with nothing ticked and reports 0 tasks.
    click(d, "find-replace-apply");
    EXPECT_EQ(snackText(), QStringLiteral("Changed 0 tasks"));
    EXPECT_EQ(names(), QStringList({QStringLiteral("milk"), QStringLiteral("more milk")}));
}

TEST_F(FindReplaceDialogTest, ConfirmationWorksOnTheTasksAsTheyAreNow) {
    Task edited = device.add(QStringLiteral("milk and milk"));
    Task removed = device.add(QStringLiteral("milk"));
    QDialog* d = open();
    ASSERT_NE(d, nullptr);
    type(d, "find-text", QStringLiteral("milk"));
    type(d, "replace-text", QStringLiteral("tea"));
    preview(d);
    // Both tasks change behind the open preview: one gets a new name that still matches, the other
    // is deleted.
    device.sync.save({device.sync.task(device.listId(), edited.created())
                          ->withName(QStringLiteral("milk, changed elsewhere"))});
    device.sync.deleteTask(*device.sync.task(device.listId(), removed.created()));
    click(d, "find-replace-apply");
    EXPECT_EQ(snackText(), QStringLiteral("Changed 1 task"));
    // The replacement is worked out again on the current name, so the previewed "tea and tea" is
    // not written, and the deleted task neither returns nor counts.
    EXPECT_EQ(names(), QStringList{QStringLiteral("tea, changed elsewhere")});
}

TEST_F(FindReplaceDialogTest, ExpensivePatternOnManyTasksNeverStopsTheWindow) {
    QList<Task> tasks;
    for (int i = 0; i < 10000; ++i) {
        // The 28 letters can be divided among the nested repeats of the pattern below in a number
        // of ways that doubles with each letter, and the b after them keeps each way from reaching
        // the end.
        tasks.append(device.sync.newTask(device.listId())
                         .withName(QString(28, QLatin1Char('a')) + QStringLiteral("b %1").arg(i)));
    }
    device.sync.save(tasks);
    QDialog* d = open();
    ASSERT_NE(d, nullptr);
    tick(d, "find-regex", true);
    type(d, "find-text", QStringLiteral("(a+)+$"));
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    // The timer fires only while the event loop is free. Over the 300 ms wait it could fire about
    // 60 times, so asking for more than 20 leaves room for a slow machine.
    ticker.start(5);
    click(d, "find-replace-preview");
    auto* progress = part<QLabel>(d, "find-replace-progress");
    ASSERT_TRUE(waitUntil([&] { return progress->isVisible(); }));
    EXPECT_TRUE(progress->text().startsWith(QStringLiteral("Checking ")));
    QTest::qWait(300);
    EXPECT_GT(ticks, 20);
    click(d, "find-replace-cancel");
    // The short limit matters: closing must not wait for the rest of the 10000 tasks.
    EXPECT_TRUE(waitUntil([&] { return !shown(QStringLiteral("find-replace-dialog")); }, 500));
}

TEST(PreviewChangesTest, GroupsChangesByTaskAndStopsWhenCancelled) {
    const QString list = QStringLiteral("l");
    const QList<Task> tasks = {
        Task(1, list, QStringLiteral("a milk")).withNotes(QStringLiteral("milk")),
        Task(2, list, QStringLiteral("bread")),
        Task(3, list, QStringLiteral("milk")),
    };
    const FindReplace request{QStringLiteral("milk"), QStringLiteral("tea")};
    const QList<PreviewEntry> entries = previewChanges(tasks, request);
    // Task 1 matches in its name and in its notes, which gives one entry with two changes; task 2
    // has no match and gets no entry.
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].created, 1);
    EXPECT_EQ(entries[0].changes.size(), 2);
    EXPECT_EQ(entries[1].created, 3);

    PreviewProgress cancelled;
    // Set before the call, so the work stops before it yields an entry.
    cancelled.cancelled = true;
    EXPECT_TRUE(previewChanges(tasks, request, &cancelled).isEmpty());
    FindReplace broken = request;
    broken.regex = true;
    // As plain text "(" would be a valid search; only with `regex` set is it a broken pattern, and
    // that is thrown instead of returned as an empty result.
    broken.find = QStringLiteral("(");
    EXPECT_THROW(previewChanges(tasks, broken), FormatException);
}

}  // namespace
}  // namespace velmora
