// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

#include "core/async/detach.h"
#include "core/base/errors.h"
#include "core/tests/support/in_view.h"
#include "core/tests/support/screenshots.h"
#include "todo/features/task_list/list_commands.h"
#include "todo/features/task_list/tests/menu_fixture.h"
#include "todo/features/tasks/task_transfer.h"
#include "todo/features/transfer/export_dialog.h"
#include "todo/features/transfer/import_dialog.h"

namespace velmora {
namespace {

using testing::GuestDevice;
using testing::MenuFixture;

// Exercises export and import of tasks from the menu entry to the stored result, with one guest
// device as the source and another as the target. Tests open a dialog through the list commands,
// answer the file chooser in advance through `dialogs`, click parts by key and read labels, snack
// messages, files, the clipboard and the task store. Reading, parsing and closing finish in the
// event loop, so results are awaited with waitUntil before they are checked. A dialog must be gone
// before the next one of the same name is opened. Two tests outside the fixture cover the message
// texts and the commands offered to each role.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held. The bytes are flushed when `file` is destroyed on return, so
// callers can read the path straight away. A failed open ends only this helper, not the test that
// called it.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList namesOf(const QList<Task>& tasks) {
    QStringList names;
    for (const Task& task : tasks) {
        names << task.name();
    }
    return names;
}

TEST(TransferTextsTest, FileNameCountsAndSummary) {
    // Shortly before midnight, so that a date taken in another zone could come out as a different
    // day; the file names must carry 2026-01-05.
    const QDateTime day(QDate(2026, 1, 5), QTime(23, 30));
    // Letters are lowered, each run of other characters becomes one dash, and dashes at the ends
    // go: "--Work--2027--" gives "work-2027". Only a to z and digits survive, so "Äpfel" loses its
    // first letter and "../../etc/passwd" its path separators. When nothing is left, "tasks" takes
    // the place of the name.
    const std::pair<const char*, const char*> names[] = {
        {"Home & Garden", "velmora-home-garden-2026-01-05.json"},
        {"!!! ???", "velmora-tasks-2026-01-05.json"},
        {"", "velmora-tasks-2026-01-05.json"},
        {"--Work--2027--", "velmora-work-2027-2026-01-05.json"},
        {"Äpfel und Birnen", "velmora-pfel-und-birnen-2026-01-05.json"},
        {"../../etc/passwd", "velmora-etc-passwd-2026-01-05.json"},
    };
    for (const auto& [name, file] : names) {
        EXPECT_EQ(exportFileName(QString::fromUtf8(name), day), QString::fromLatin1(file)) << name;
    }
    EXPECT_EQ(_tasks(0), QStringLiteral("0 tasks"));
    EXPECT_EQ(_tasks(1), QStringLiteral("1 task"));
    EXPECT_EQ(_tasks(12), QStringLiteral("12 tasks"));

    Task one(1, QStringLiteral("l"), QStringLiteral("a"));
    // The three values are the imported tasks, the number skipped and the number shortened. The
    // first line is there even for 0 tasks; the other two appear only when their count is above
    // zero.
    EXPECT_EQ(importSummaryText({{one}, 2, 0}),
              QStringLiteral("1 task imported.\n2 skipped: already in the list, deleted, without a "
                             "name, or not readable."));
    EXPECT_EQ(importSummaryText({{}, 0, 0}), QStringLiteral("0 tasks imported."));
    EXPECT_EQ(importSummaryText({{one, one}, 0, 1}),
              QStringLiteral("2 tasks imported.\n1 shortened to fit the length limits."));
}

class TransferDialogsTest : public MenuFixture {
protected:
    // Looks the entry up by its value in a freshly built command list, so the list's present state
    // decides what is offered. An entry that is missing fails the test but does not stop it; the
    // caller notices when no dialog appears.
    void run(const QString& value, GuestDevice& device) {
        for (const MainMenuItem& item :
             listCommands(screen, device.sync, *device.sync.list(device.listId()))) {
            if (item.value == value) {
                item.action();
                return;
            }
        }
        ADD_FAILURE() << "no entry " << value.toStdString();
    }

    // Imports `path` through the menu and the file dialog; the import dialog stays open.
    QDialog* chooseFile(GuestDevice& device, const QString& path) {
        // Set before the click, because the chooser takes its answer from here instead of asking a
        // person.
        dialogs->openAnswer = path;
        run(QStringLiteral("menu-import"), device);
        QDialog* import = dialog(QStringLiteral("import-dialog"));
        // Without a dialog there is nothing to click, and the null is handed on; callers assert on
        // it. The file may still be loading on return, so they also wait for "import-file" to
        // become visible.
        if (import) {
            click(import, "import-choose");
        }
        return import;
    }

    // A missing label, a hidden one and an empty one all read as an empty string, so tests can
    // poll this for an error to appear or to go away.
    QString errorOf(QDialog* dialog, const char* key) {
        auto* label = part<QLabel>(dialog, key);
        return label && label->isVisible() ? label->text() : QString();
    }

    // Exports come from this device and imports go to the other. Their stores are separate, so
    // tasks reach the second one only through a file or the clipboard.
    GuestDevice from;
    GuestDevice to;
};

// The import dialog fits what it shows: a paste box of six lines or more, the file chooser,
// the buttons and, once an import failed, the error, in a narrow and a wide window.
TEST_F(TransferDialogsTest, TheImportDialogShowsItsPartsAndItsErrorAtEveryWidth) {
    for (const int width : {420, 1200}) {
        scope->resize(width, 720);
        run(QStringLiteral("menu-import"), to);
        QDialog* import = dialog(QStringLiteral("import-dialog"));
        ASSERT_NE(import, nullptr);
        EXPECT_LE(import->width(), width);
        auto* paste = part<QPlainTextEdit>(import, "import-text");
        // Line spacing comes from the box's own font, so the six lines hold for whatever font is
        // in use.
        EXPECT_GE(paste->height(), 6 * paste->fontMetrics().lineSpacing()) << width;
        for (const char* key : {"import-text", "import-choose", "import-ok", "import-cancel"}) {
            EXPECT_TRUE(inView(import, key)) << width;
        }
        // Provokes the error, whose label then takes up room as well. The confirm button is
        // checked again afterwards, as it must not be pushed out of view.
        QTest::keyClicks(paste, QStringLiteral("not json"));
        click(import, "import-ok");
        EXPECT_TRUE(waitUntil([&] { return bool(inView(import, "import-error")); })) << width;
        EXPECT_TRUE(inView(import, "import-ok")) << width;
        click(import, "import-cancel");
        // The next round looks the dialog up by the same name, so the old one must have gone
        // first.
        ASSERT_TRUE(waitUntil([&] { return !shown(QStringLiteral("import-dialog")); }));
    }
}

TEST_F(TransferDialogsTest, TheExportDialogShowsItsNoteAndButtonsAtEveryWidth) {
    for (const int width : {420, 1200}) {
        scope->resize(width, 720);
        // Detached, because the call finishes only with the dialog, while the test has to go on
        // and click in it. A history of 365 days makes the note appear, which is one of the parts
        // looked for; the task list is left empty.
        detach(showExportDialog(screen, 365, QStringLiteral("Home"), QDateTime::currentDateTime(),
                                {}));
        QDialog* shownDialog = dialog(QStringLiteral("export-dialog"));
        ASSERT_NE(shownDialog, nullptr);
        EXPECT_LE(shownDialog->width(), width);
        for (const char* key : {"export-count", "export-note", "export-save", "export-close"}) {
            EXPECT_TRUE(inView(shownDialog, key)) << width;
        }
        click(shownDialog, "export-close");
        ASSERT_TRUE(waitUntil([&] { return !shown(QStringLiteral("export-dialog")); }));
    }
}

// Screenshots for a person to look at: VELMORA_SCREENSHOTS=<folder>.
TEST_F(TransferDialogsTest, Screenshots) {
    const QString folder = testing::screenshotFolder();
    // Without a folder the test is skipped and not failed, so ordinary runs need no setting.
    if (folder.isEmpty()) {
        GTEST_SKIP() << "set VELMORA_SCREENSHOTS to a folder to take them";
    }
    // The assertions inside leave only this function, which ends the current theme but not the
    // test.
    testing::inEachTheme([&](const QString& name) {
        for (const int width : {420, 1200}) {
            scope->resize(width, 720);
            run(QStringLiteral("menu-import"), to);
            QDialog* import = dialog(QStringLiteral("import-dialog"));
            ASSERT_NE(import, nullptr);
            QTest::keyClicks(part<QPlainTextEdit>(import, "import-text"), "not json");
            click(import, "import-ok");
            // The result is not checked: if the error fails to show in time, the picture is taken
            // all the same.
            waitUntil([&] { return bool(inView(import, "import-error")); });
            import->grab().save(QStringLiteral("%1/import-%2-%3.png").arg(folder, name).arg(width));
            click(import, "import-cancel");
            waitUntil([&] { return !shown(QStringLiteral("import-dialog")); });
            detach(showExportDialog(screen, 365, QStringLiteral("Home"),
                                    QDateTime::currentDateTime(), {}));
            QDialog* exported = dialog(QStringLiteral("export-dialog"));
            ASSERT_NE(exported, nullptr);
            // The theme name and the width are part of the file name, so the pictures of one run
            // do not overwrite each other.
            exported->grab().save(
                QStringLiteral("%1/export-%2-%3.png").arg(folder, name).arg(width));
            click(exported, "export-close");
            waitUntil([&] { return !shown(QStringLiteral("export-dialog")); });
        }
    });
}

// The note warns that old completed tasks may be missing, so it depends on how long they are kept:
// no limit and 36500 days, about a century, go without it, while 365 days brings it up.
TEST_F(TransferDialogsTest, ExportNoteFollowsHistorySetting) {
    struct Case {
        std::optional<int> historyDays;
        bool note;
    };
    for (const Case& c : {Case{std::nullopt, false}, Case{36500, false}, Case{365, true}}) {
        detach(showExportDialog(screen, c.historyDays, QStringLiteral("Empty"),
                                QDateTime::currentDateTime(), {}));
        QDialog* shownDialog = dialog(QStringLiteral("export-dialog"));
        ASSERT_NE(shownDialog, nullptr);
        EXPECT_EQ(part<QLabel>(shownDialog, "export-count")->text(),
                  QStringLiteral("0 tasks in this list."));
        // Looked up with findChild because a null is the expected answer in two of the three
        // cases.
        auto* note = shownDialog->findChild<QLabel*>(QStringLiteral("export-note"));
        EXPECT_EQ(note != nullptr, c.note);
        if (note) {
            EXPECT_EQ(note->text(), QStringLiteral("Tasks completed more than 365 days ago may be "
                                                   "missing. To include them, keep more completed "
                                                   "tasks in Settings."));
        }
        // An empty list can still be copied and gives an empty JSON array. Copying also closes the
        // dialog, which the last wait of the round relies on.
        click(shownDialog, "export-copy");
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("[]"));
        EXPECT_EQ(snackText(), QStringLiteral("Copied 0 tasks"));
        ASSERT_TRUE(waitUntil([&] { return !shown(QStringLiteral("export-dialog")); }));
    }
}

TEST_F(TransferDialogsTest, FileRoundTripKeepsTasksAndAddsNothingTwice) {
    from.add(QStringLiteral("Buy milk"));
    Task notes = from.add(QStringLiteral("Call home"));
    // Saved as a change to an existing task, so the export has to carry notes as well as names.
    // The third task is checked off to cover the completion time.
    from.sync.save({notes.withNotes(QStringLiteral("after six"))});
    Task done = from.add(QStringLiteral("Done already"));
    from.sync.checkOffTask(done);
    // Taken before the export and used twice: for the expected content of the file, and for
    // comparing each imported copy.
    const QList<Task> exported = from.sync.tasksFor(from.listId());
    const QString path = folder.filePath(QStringLiteral("tasks.json"));

    // The answer the save chooser will give. What the dialog proposed as a name is recorded in
    // `suggested` and checked below.
    dialogs->saveAnswer = path;
    run(QStringLiteral("menu-export"), from);
    QDialog* exportDialog = dialog(QStringLiteral("export-dialog"));
    ASSERT_NE(exportDialog, nullptr);
    click(exportDialog, "export-save");
    EXPECT_EQ(snackText(), QStringLiteral("Exported 3 tasks"));
    EXPECT_TRUE(dialogs->suggested.startsWith(QStringLiteral("velmora-todo-")));
    // The file holds exactly what exportTasks returns, with nothing added around it.
    EXPECT_EQ(QString::fromUtf8(readAll(path)), exportTasks(exported));

    // The same file is imported twice. The first round brings in 3 tasks; the second finds them
    // present and skips all 3, so the list still has 3 at the end.
    for (int round = 0; round < 2; ++round) {
        QDialog* import = chooseFile(to, path);
        ASSERT_NE(import, nullptr);
        // Reading the file ends some time after the click, and the file's name is filled in by
        // then.
        ASSERT_TRUE(waitUntil([&] { return part<QWidget>(import, "import-file")->isVisible(); }));
        EXPECT_EQ(part<QLabel>(import, "import-file-name")->text(), QStringLiteral("tasks.json"));
        // A chosen file takes the place of the paste box, so only one source is on offer at a
        // time.
        EXPECT_FALSE(part<QWidget>(import, "import-text")->isVisible());
        click(import, "import-ok");
        QDialog* summary = dialog(QStringLiteral("import-summary"));
        ASSERT_NE(summary, nullptr);
        EXPECT_EQ(part<QLabel>(summary, "import-summary-text")->text(),
                  round == 0 ? QStringLiteral("3 tasks imported.")
                             : QStringLiteral("0 tasks imported.\n3 skipped: already in the list, "
                                              "deleted, without a name, or not readable."));
        click(summary, "import-summary-ok");
        ASSERT_TRUE(waitUntil([&] { return !shown(QStringLiteral("import-summary")); }));
    }
    const QList<Task> imported = to.sync.tasksFor(to.listId());
    ASSERT_EQ(imported.size(), 3);
    for (const Task& original : exported) {
        // Finds the copy by its creation number, so this also proves that the import keeps that
        // number. A new one would break the lookup here.
        const std::optional<Task> copy = to.sync.task(to.listId(), original.created());
        ASSERT_TRUE(copy) << original.name().toStdString();
        EXPECT_EQ(copy->name(), original.name());
        EXPECT_EQ(copy->completed(), original.completed());
        EXPECT_EQ(copy->notes(), original.notes());
    }
}

TEST_F(TransferDialogsTest, SaveFailuresKeepTheDialogAndLeaveNoFile) {
    from.add(QStringLiteral("One"));
    run(QStringLiteral("menu-export"), from);
    QDialog* exportDialog = dialog(QStringLiteral("export-dialog"));
    ASSERT_NE(exportDialog, nullptr);

    // No answer means that the chooser was cancelled. That is no error: the dialog stays and shows
    // no message.
    dialogs->saveAnswer = std::nullopt;
    click(exportDialog, "export-save");
    // There is no event to wait for when nothing should happen, so the loop runs for a while to
    // give a wrong message or a closing dialog the chance to show up.
    QTest::qWait(50);
    EXPECT_TRUE(shown(QStringLiteral("export-dialog")));
    EXPECT_EQ(errorOf(exportDialog, "export-error"), QString());

    // The folder in the path does not exist, so the write fails whatever rights the test runs
    // with.
    const QString missing = folder.filePath(QStringLiteral("no-such-folder/tasks.json"));
    dialogs->saveAnswer = missing;
    click(exportDialog, "export-save");
    ASSERT_TRUE(waitUntil([&] { return !errorOf(exportDialog, "export-error").isEmpty(); }));
    const QString error = errorOf(exportDialog, "export-error");
    // Only the start and the end of the message are fixed here; the reason between them is left
    // open.
    EXPECT_TRUE(error.startsWith(QStringLiteral("Could not save the file: ")))
        << error.toStdString();
    EXPECT_TRUE(error.endsWith(QStringLiteral("\nCopying still works."))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_TRUE(shown(QStringLiteral("export-dialog")));

    // The failed save must leave the dialog working, so the same tasks can still be copied from
    // it.
    click(exportDialog, "export-copy");
    EXPECT_EQ(snackText(), QStringLiteral("Copied 1 task"));
}

TEST_F(TransferDialogsTest, WritingReplacesAWholeFileOrNothing) {
    const QString path = folder.filePath(QStringLiteral("kept.json"));
    // Gives the later write an existing file to replace.
    writeAll(path, "[{\"name\":\"old\"}]");
    // A target that cannot be replaced (a folder) fails before anything is written.
    const QString folderTarget = folder.filePath(QStringLiteral("a-folder"));
    ASSERT_TRUE(QDir().mkpath(folderTarget));
    EXPECT_THROW(DeviceTaskFiles::writeFile(folderTarget, "[]"), StorageException);
    // The target exists with other content, and afterwards holds only the new bytes.
    DeviceTaskFiles::writeFile(path, "[{\"name\":\"new\"}]");
    EXPECT_EQ(readAll(path), QByteArray("[{\"name\":\"new\"}]"));
    // Lists files only, so "a-folder" does not count. A temporary file left behind by the failed
    // or by the successful write would show up here.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.json")});
}

TEST_F(TransferDialogsTest, ClipboardRoundTrip) {
    from.add(QStringLiteral("Water plants"));
    from.add(QStringLiteral("Pay rent"));
    run(QStringLiteral("menu-export"), from);
    QDialog* exportDialog = dialog(QStringLiteral("export-dialog"));
    ASSERT_NE(exportDialog, nullptr);
    click(exportDialog, "export-copy");
    EXPECT_EQ(snackText(), QStringLiteral("Copied 2 tasks"));

    run(QStringLiteral("menu-import"), to);
    QDialog* import = dialog(QStringLiteral("import-dialog"));
    ASSERT_NE(import, nullptr);
    auto* paste = part<QPlainTextEdit>(import, "import-text");
    // Nothing has been pasted yet, so there is nothing to import and the button is off.
    EXPECT_FALSE(part<QWidget>(import, "import-ok")->isEnabled());
    paste->setFocus();
    // Pastes through the keyboard shortcut, so the text really comes from the clipboard that the
    // export filled. The box needs the focus first.
    QTest::keyClick(paste, Qt::Key_V, Qt::ControlModifier);
    // Compared with a fresh export of the source list, so the text must pass through clipboard and
    // paste box unchanged.
    EXPECT_EQ(paste->toPlainText(), exportTasks(from.sync.tasksFor(from.listId())));
    click(import, "import-ok");
    QDialog* summary = dialog(QStringLiteral("import-summary"));
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(part<QLabel>(summary, "import-summary-text")->text(),
              QStringLiteral("2 tasks imported."));
    EXPECT_EQ(namesOf(to.sync.tasksFor(to.listId())).size(), 2);
}

TEST_F(TransferDialogsTest, PastedTextErrorsKeepTheDialogOpen) {
    to.add(QStringLiteral("Kept"));
    run(QStringLiteral("menu-import"), to);
    QDialog* import = dialog(QStringLiteral("import-dialog"));
    ASSERT_NE(import, nullptr);
    auto* paste = part<QPlainTextEdit>(import, "import-text");
    // Blank text counts as no text: the button stays off. The box then holds these three spaces
    // followed by "not json", which turns the button on.
    QTest::keyClicks(paste, QStringLiteral("   "));
    EXPECT_FALSE(part<QWidget>(import, "import-ok")->isEnabled());
    QTest::keyClicks(paste, QStringLiteral("not json"));
    click(import, "import-ok");
    ASSERT_TRUE(waitUntil([&] { return !errorOf(import, "import-error").isEmpty(); }));
    EXPECT_EQ(errorOf(import, "import-error"), QStringLiteral("Unrecognized data format"));
    // One more character is enough to clear the message, since it spoke of the earlier text. The
    // list was never touched by the failed attempt.
    QTest::keyClicks(paste, QStringLiteral("!"));
    EXPECT_EQ(errorOf(import, "import-error"), QString());
    EXPECT_EQ(namesOf(to.sync.tasksFor(to.listId())), QStringList{QStringLiteral("Kept")});
    click(import, "import-cancel");
    ASSERT_TRUE(waitUntil([&] { return !shown(QStringLiteral("import-dialog")); }));
}

TEST_F(TransferDialogsTest, DamagedFilesChangeNothing) {
    struct Case {
        const char* name;
        QByteArray bytes;
        // Set when the file is already refused on choosing. The two messages exclude each other: a
        // case has this one or the next, and the null tells the loop which path to take.
        const char* chooseError;
        // Set when the file loads as text and only the import itself finds it unusable.
        const char* importError;
    };
    // The first two are not valid UTF-8: a byte 0x89 at the start, and a lone 0xE9 where more
    // bytes would have to follow. The first needs its length of 16 spelled out, as it contains
    // zero bytes that would otherwise end it early. The other three are readable text but no
    // complete JSON array: nothing at all, an object, and an array cut off in the middle.
    const Case cases[] = {
        {"picture.png", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "That file is not text.",
         nullptr},
        {"latin1.json", QByteArray("[{\"name\":\"caf\xe9\"}]"), "That file is not text.", nullptr},
        {"empty.json", QByteArray(), nullptr, "Unrecognized data format"},
        {"object.json", QByteArray("{\"name\":\"x\"}"), nullptr, "Unrecognized data format"},
        {"cut.json", QByteArray("[{\"name\":\"Buy mi"), nullptr, "Unrecognized data format"},
    };
    to.add(QStringLiteral("Kept"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QString::fromLatin1(c.name));
        writeAll(path, c.bytes);
        dialogs->openAnswer = path;
        run(QStringLiteral("menu-import"), to);
        QDialog* import = dialog(QStringLiteral("import-dialog"));
        ASSERT_NE(import, nullptr);
        // Typed before choosing, to show that neither a refused file nor one removed later costs
        // the user this text.
        QTest::keyClicks(part<QPlainTextEdit>(import, "import-text"), QStringLiteral("typed"));
        click(import, "import-choose");
        if (c.chooseError) {
            ASSERT_TRUE(waitUntil([&] { return !errorOf(import, "import-error").isEmpty(); }));
            EXPECT_EQ(errorOf(import, "import-error"), QString::fromLatin1(c.chooseError));
            // The refused file never replaced the paste box, so the text is still there without
            // any further step.
            EXPECT_EQ(part<QPlainTextEdit>(import, "import-text")->toPlainText(),
                      QStringLiteral("typed"));
        } else {
            ASSERT_TRUE(
                waitUntil([&] { return part<QWidget>(import, "import-file")->isVisible(); }));
            click(import, "import-ok");
            ASSERT_TRUE(waitUntil([&] { return !errorOf(import, "import-error").isEmpty(); }));
            EXPECT_EQ(errorOf(import, "import-error"), QString::fromLatin1(c.importError));
            // Removing the file brings the typed text back.
            click(import, "import-clear");
            EXPECT_EQ(part<QPlainTextEdit>(import, "import-text")->toPlainText(),
                      QStringLiteral("typed"));
        }
        // Checked in both branches: whichever stage fails, the target list keeps its one task.
        EXPECT_EQ(namesOf(to.sync.tasksFor(to.listId())), QStringList{QStringLiteral("Kept")});
        click(import, "import-cancel");
        ASSERT_TRUE(waitUntil([&] { return !shown(QStringLiteral("import-dialog")); }));
    }
}

TEST_F(TransferDialogsTest, LargeFileIsReadWhileTheWindowKeepsRunning) {
    // Over 20 MB: 20,000 tasks with long notes.
    QList<Task> tasks;
    // 1400 characters for each of 20,000 tasks make 28 million bytes of notes alone, which puts
    // the file above the size asserted below.
    const QString notes(1400, QLatin1Char('n'));
    for (int i = 0; i < 20000; ++i) {
        // Counting up from one base gives each task its own creation number; repeated numbers
        // would be skipped as already in the list.
        tasks.append(Task(1'700'000'000'000 + i, to.listId(), QStringLiteral("Task %1").arg(i))
                         .withNotes(notes));
    }
    const QString path = folder.filePath(QStringLiteral("large.json"));
    writeAll(path, exportTasks(tasks).toUtf8());
    ASSERT_GT(QFile(path).size(), 20'000'000);

    int ticks = 0;
    QTimer ticker;
    // Ticks arrive only while the event loop runs. Reading or parsing on this thread would hold
    // them back, so their number shows whether the window could still respond.
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(5);
    QDialog* import = chooseFile(to, path);
    ASSERT_NE(import, nullptr);
    // Longer limits than elsewhere, as loading and then importing this much can take a while on a
    // slow machine.
    ASSERT_TRUE(
        waitUntil([&] { return part<QWidget>(import, "import-file")->isVisible(); }, 60000));
    click(import, "import-ok");
    QDialog* summary = nullptr;
    // The assignment inside the condition is intended: it ends the wait once the dialog is found
    // and keeps the pointer for the checks below.
    ASSERT_TRUE(
        waitUntil([&] { return (summary = dialog(QStringLiteral("import-summary"))); }, 120000));
    EXPECT_EQ(part<QLabel>(summary, "import-summary-text")->text(),
              QStringLiteral("20000 tasks imported."));
    EXPECT_EQ(to.sync.tasksFor(to.listId()).size(), 20000);
    // The loop kept turning while the file was read and parsed on a worker thread.
    EXPECT_GT(ticks, 10);
}

TEST(ListCommandsTest, ViewersMayOnlyExport) {
    GuestDevice device;
    QWidget screen;
    // Collects the entry values in menu order for a list with the given role. The comparisons
    // below therefore check the order too, not just which entries exist.
    const auto valuesFor = [&](const QString& role) {
        QStringList values;
        for (const MainMenuItem& item : listCommands(
                 &screen, device.sync, TodoList(QStringLiteral("l"), QStringLiteral("L"), role))) {
            values << item.value;
        }
        return values;
    };
    // Find and replace and import change the list, so a viewer does not get them; export only
    // reads it. Owner and editor get the same three entries.
    EXPECT_EQ(valuesFor(QStringLiteral("viewer")), QStringList{QStringLiteral("menu-export")});
    const QStringList all{QStringLiteral("menu-find-replace"), QStringLiteral("menu-import"),
                          QStringLiteral("menu-export")};
    EXPECT_EQ(valuesFor(QStringLiteral("owner")), all);
    EXPECT_EQ(valuesFor(QStringLiteral("editor")), all);
}

}  // namespace
}  // namespace velmora
