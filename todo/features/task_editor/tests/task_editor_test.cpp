// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_editor/task_editor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "core/storage/sqlite_key_value_store.h"
#include "core/tests/support/await_task.h"
#include "core/tests/support/event_loop.h"
#include "core/tests/support/time_zone_scope.h"
#include "core/widgets/date_picker.h"
#include "core/widgets/growing_text_edit.h"
#include "todo/features/model_base/calendar_days.h"
#include "todo/features/offline/prefs_cache_store.h"
#include "todo/features/offline/todo_sync.h"

namespace velmora {
namespace {

// Runs the task editor dialog with key presses and mouse clicks and checks what it shows, how it
// closes and what its result changes in a task. Tests either build the dialog with a clock they
// control or await showTaskEditor, and they find the fields by object name. The result is read by
// applying it to a task, since it carries the user's changes rather than a finished task. Keys go
// to the widget with the focus, so the helpers wait for windows to become active before they type.
// The parameterised suites repeat one flow over keys, time zones, sections, ways of leaving and
// edits made elsewhere.
const QDateTime kNow(QDate(2026, 3, 10), QTime(9, 30));  // a Tuesday

Task plainTask() {
    return Task(1000, "list-1", "Water plants", 5);
}

// Due two days after kNow. The windows of 3 and 10 days differ from the editor's own defaults of 1
// and 30, so a test can tell stored values from defaults.
Task dueTask() {
    return plainTask()
        .withDue(QDateTime(QDate(2026, 3, 12), QTime(12, 0)))
        .withNowDays(3)
        .withAvailableDays(10);
}

// Weekdays count from Sunday as 0, so this rule names Monday and Wednesday. The two series entries
// make the editor show a third, empty field, "editor-series-2", which other tests use.
Task repeatingTask() {
    RepeatRule rule;
    rule.days = 7;
    rule.weekdays = QList<qint64>{1, 3};
    rule.series = QStringList{"Dry", "Store"};
    return dueTask().withRepeat(rule);
}

// The editors are children of the window member, so those still open at the end of a test are
// destroyed with it.
class TaskEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        _window.resize(900, 1000);
        _window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&_window));
    }

    TaskEditor* open(const Task& task, bool isNew = false,
                     EditorSection section = EditorSection::task,
                     std::optional<DateStyle> style = DateStyle::iso) {
        // The clock is a function that reads the fixture's current time, so a test sets that time
        // before it opens an editor.
        auto* editor =
            new TaskEditor(style, isNew, task, section, &_window, [this] { return _now; });
        // Ties the size to the window before the dialog is shown. The dialog also follows later
        // resizes of that window.
        editor->fitTo(&_window);
        editor->open();
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
        // Opened on the task section, the editor puts the cursor in the name. Opened on another
        // section, it keeps the focus itself.
        QWidget* focus = section == EditorSection::task ? field<QWidget>(editor, "editor-name")
                                                        : static_cast<QWidget*>(editor);
        // Tests type right after this call, and keys sent before the focus has settled could miss
        // their field.
        EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == focus; }));
        return editor;
    }

    template <class T>
    static T* field(QWidget* editor, const char* key) {
        // A missing field is reported but does not stop the test, and the caller gets null. Where
        // a field is meant to be absent, the tests call findChild directly.
        T* found = editor->findChild<T*>(QString::fromLatin1(key));
        EXPECT_NE(found, nullptr) << key;
        return found;
    }

    static GrowingTextEdit* name(TaskEditor* editor) {
        return field<GrowingTextEdit>(editor, "editor-name");
    }
    static GrowingTextEdit* notes(TaskEditor* editor) {
        return field<GrowingTextEdit>(editor, "editor-notes");
    }

    // A click on a hidden widget would prove nothing, so visibility is asserted first. The
    // assertions leave only this helper, and the test itself goes on.
    static void click(QWidget* widget) {
        ASSERT_TRUE(widget);
        ASSERT_TRUE(widget->isVisible()) << widget->objectName().toStdString();
        QTest::mouseClick(widget, Qt::LeftButton);
    }

    // A check box reacts to its box and its text, not to the empty rest of its row.
    static void toggle(QCheckBox* box) {
        ASSERT_TRUE(box && box->isVisible());
        // Aims 8 pixels from the left edge, on the box itself, because the middle of a wide row
        // may be empty space.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    }

    // Clears and types with key events, so the field reacts as it does to a user, including to
    // what it refuses to accept.
    static void retype(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    static DatePicker* openPicker(TaskEditor* editor) {
        QTest::mouseClick(field<QPushButton>(editor, "editor-due"), Qt::LeftButton);
        DatePicker* picker = nullptr;
        // Being visible is not enough: the picker must be the active window before arrow keys sent
        // to the focus widget can reach its calendar. On a timeout the returned pointer may be
        // null.
        EXPECT_TRUE(waitUntil([&] {
            picker = editor->findChild<DatePicker*>();
            return picker && picker->isVisible() && QApplication::activeWindow() == picker;
        }));
        return picker;
    }

    // Moves the picker's selection by whole days with the arrow keys, then picks it with Enter.
    static void pickWithKeys(TaskEditor* editor, int days) {
        DatePicker* picker = openPicker(editor);
        ASSERT_TRUE(picker);
        // Keys are sent to the view inside the calendar that has the focus. The assertion below
        // makes sure that it belongs to the picker and not to the editor behind it.
        QWidget* view = QApplication::focusWidget();
        ASSERT_TRUE(view && picker->isAncestorOf(view));
        for (int i = 0; i < std::abs(days); ++i) {
            // One press moves by one day, so 3 means three presses of Right and -3 three of Left.
            QTest::keyClick(view, days > 0 ? Qt::Key_Right : Qt::Key_Left);
        }
        QTest::keyClick(view, Qt::Key_Return);
        // Waits until the picker is gone from the object tree and not just hidden, so the next
        // openPicker cannot find the old one.
        ASSERT_TRUE(waitUntil([&] { return !editor->findChild<DatePicker*>(); }));
    }

    // The question before what was typed is thrown away, once it is shown.
    static QDialog* discardDialog(TaskEditor* editor) {
        QDialog* found = nullptr;
        waitUntil([&] {
            for (auto* dialog : editor->findChildren<QDialog*>(QStringLiteral("discard-dialog"))) {
                // An answered question can still be a child of the editor while it waits to be
                // deleted, so only a visible one counts. The result is null when none appears in
                // time.
                if (dialog->isVisible()) {
                    found = dialog;
                }
            }
            return found != nullptr;
        });
        return found;
    }

    // Gives the task as it would be stored. Without a result the failure is recorded and the task
    // comes back unchanged, so the caller can go on without reading an empty optional.
    static Task saved(TaskEditor* editor, const Task& task) {
        EXPECT_TRUE(editor->result().has_value());
        return editor->result() ? editor->result()->apply(task) : task;
    }

    QWidget _window;
    // Starts at the fixed morning and can be moved by a test. Texts such as "in 2 days" are
    // counted from here.
    QDateTime _now = kNow;
};

TEST_F(TaskEditorTest, EnterInTheNameSavesWithoutBreakingTheLine) {
    // Shift+Enter usually breaks the line in a text field, so it is tried as well. In the name
    // both must save.
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
        TaskEditor* editor = open(plainTask());
        QTest::keyClicks(name(editor), " daily");
        QTest::keyClick(name(editor), Qt::Key_Return, modifiers);
        EXPECT_FALSE(editor->isVisible());
        // The qualified call is needed because the editor's own result(), which returns the edits,
        // hides the accepted or rejected code of QDialog.
        EXPECT_EQ(editor->QDialog::result(), QDialog::Accepted);
        ASSERT_TRUE(editor->result());
        EXPECT_FALSE(editor->result()->another);
        EXPECT_EQ(saved(editor, plainTask()).name(), "Water plants daily");
    }
}

TEST_F(TaskEditorTest, NotesTakeLineBreaks) {
    TaskEditor* editor = open(plainTask());
    QTest::keyClicks(notes(editor), "Blue can");
    QTest::keyClick(notes(editor), Qt::Key_Return);
    QTest::keyClicks(notes(editor), "Not the red one");
    EXPECT_TRUE(editor->isVisible());
    // Enter in the notes only adds a line, so the editor is saved from the name field.
    QTest::keyClick(name(editor), Qt::Key_Return);
    EXPECT_EQ(saved(editor, plainTask()).notes(), "Blue can\nNot the red one");
}

// One key combination, pressed in the field whose object name is in focus.
struct SubmitCase {
    const char* label;
    bool isNew;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* focus;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SubmitCase& c, std::ostream* out) {
    *out << c.label;
}

class SubmitTest : public TaskEditorTest, public ::testing::WithParamInterface<SubmitCase> {};

TEST_P(SubmitTest, ControlEnterSubmitsFromAnywhere) {
    const SubmitCase& c = GetParam();
    // A repeating task shows the interval, the weekday chips and the series, so every field named
    // in the cases can take the focus. A new task starts without a name and gets one below,
    // because an empty name cannot be saved.
    TaskEditor* editor = open(repeatingTask().withName(c.isNew ? "" : "Water plants"), c.isNew);
    if (c.isNew) {
        QTest::keyClicks(name(editor), "Feed the cat");
    }
    QWidget* target = field<QWidget>(editor, c.focus);
    target->setFocus();
    // Remembers the notes to show that the shortcut adds no line break to them. For targets that
    // are not text fields the expected text is empty, which fits because this task has no notes.
    const QString before =
        qobject_cast<QPlainTextEdit*>(target) ? notes(editor)->toPlainText() : QString();
    QTest::keyClick(target, c.key, c.modifiers);
    ASSERT_FALSE(editor->isVisible());
    ASSERT_TRUE(editor->result());
    // The same shortcut means "save and add another" for a new task and a plain save for an
    // existing one.
    EXPECT_EQ(editor->result()->another, c.isNew);
    EXPECT_EQ(notes(editor)->toPlainText(), before);
}

// The keypad's Enter arrives as another key code and with the keypad modifier set, so a comparison
// with exactly Control or Meta would miss it. The cases cover both keys and both modifiers.
INSTANTIATE_TEST_SUITE_P(
    Keys, SubmitTest,
    ::testing::Values(
        SubmitCase{"NewCtrlReturnInName", true, Qt::Key_Return, Qt::ControlModifier, "editor-name"},
        SubmitCase{"NewMetaReturnInName", true, Qt::Key_Return, Qt::MetaModifier, "editor-name"},
        SubmitCase{"NewCtrlReturnInNotes", true, Qt::Key_Return, Qt::ControlModifier,
                   "editor-notes"},
        SubmitCase{"NewCtrlKeypadEnterInDays", true, Qt::Key_Enter,
                   Qt::ControlModifier | Qt::KeypadModifier, "editor-repeat-days"},
        SubmitCase{"NewMetaKeypadEnterOnChip", true, Qt::Key_Enter,
                   Qt::MetaModifier | Qt::KeypadModifier, "editor-weekday-3"},
        SubmitCase{"ExistingCtrlReturnInNotes", false, Qt::Key_Return, Qt::ControlModifier,
                   "editor-notes"},
        SubmitCase{"ExistingCtrlKeypadEnterInSeries", false, Qt::Key_Enter,
                   Qt::ControlModifier | Qt::KeypadModifier, "editor-series-0"},
        SubmitCase{"ExistingMetaReturnOnSwitch", false, Qt::Key_Return, Qt::MetaModifier,
                   "editor-repeats"}),
    [](const ::testing::TestParamInfo<SubmitCase>& info) { return std::string(info.param.label); });

TEST_F(TaskEditorTest, EscapeAndTheCloseButtonCancel) {
    for (const bool viaEscape : {true, false}) {
        auto pending = showTaskEditor(&_window, DateStyle::iso, false, plainTask());
        TaskEditor* editor = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            editor = _window.findChild<TaskEditor*>();
            return editor && QApplication::activeWindow() == editor;
        }));
        // An unchanged editor closes without asking, so something has to be typed for the question
        // to appear.
        QTest::keyClicks(name(editor), " changed");
        auto* cancel = field<QToolButton>(editor, "editor-cancel");
        EXPECT_EQ(cancel->accessibleName(), "Cancel");
        EXPECT_EQ(cancel->toolTip(), "Cancel");
        if (viaEscape) {
            // Escape is pressed in a text field and must still reach the dialog.
            QTest::keyClick(notes(editor), Qt::Key_Escape);
        } else {
            click(cancel);
        }
        QDialog* ask = discardDialog(editor);
        ASSERT_TRUE(ask);
        click(field<QPushButton>(ask, "confirm-discard"));
        // Cancelling ends the coroutine with an empty optional, which is how a caller tells it
        // from a save.
        EXPECT_EQ(awaitTask(std::move(pending)), std::nullopt);
        // Deferred deletions wait for the event loop. They are forced here so that the next line
        // can check that the editor really goes away, and so that the second round cannot find the
        // first editor.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(_window.findChild<TaskEditor*>(), nullptr);
    }
}

TEST_F(TaskEditorTest, NothingSavesUntilTheNameHasAVisibleCharacter) {
    TaskEditor* editor = open(Task(5, "list-1", ""), true);
    auto* save = field<QPushButton>(editor, "editor-save");
    auto* another = field<QPushButton>(editor, "editor-another");
    EXPECT_FALSE(save->isEnabled());
    // Spaces alone do not count as a name, so the buttons stay disabled.
    QTest::keyClicks(name(editor), "   ");
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(another->isEnabled());
    // Tries every way to save while the name is blank: Enter in the name, Control+Enter in the
    // notes and both buttons. None may close the editor or leave a result.
    QTest::keyClick(name(editor), Qt::Key_Return);
    QTest::keyClick(notes(editor), Qt::Key_Return, Qt::ControlModifier);
    save->click();
    another->click();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(editor->result());

    QTest::keyClicks(name(editor), "x");
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(another->isEnabled());
    click(another);
    ASSERT_TRUE(editor->result());
    EXPECT_TRUE(editor->result()->another);
    // The field holds three spaces and an x, and the stored name is just "x", so the surrounding
    // spaces are trimmed on saving.
    EXPECT_EQ(saved(editor, Task(5, "list-1", "")).name(), "x");
}

TEST_F(TaskEditorTest, ASecondSaveWhileClosingIsIgnored) {
    TaskEditor* editor = open(Task(5, "list-1", "Draft"), true);
    // Counts how often the dialog reports its end, which shows a second save even if the result
    // looks the same.
    QSignalSpy finished(editor, &QDialog::finished);
    auto* save = field<QPushButton>(editor, "editor-save");
    click(save);
    // click() works on a button that is already hidden, so these calls do reach the editor after
    // it has closed.
    save->click();
    field<QPushButton>(editor, "editor-another")->click();
    QTest::keyClick(name(editor), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(finished.size(), 1);
    ASSERT_TRUE(editor->result());
    // The first save decides. The later "save and add another" must not change its result.
    EXPECT_FALSE(editor->result()->another);
}

TEST_F(TaskEditorTest, SaveIsTheDefaultFilledButtonAndAnotherOnlyForNewTasks) {
    TaskEditor* editor = open(plainTask());
    auto* save = field<QPushButton>(editor, "editor-save");
    EXPECT_TRUE(save->isDefault());
    EXPECT_EQ(save->property("filled"), true);
    EXPECT_EQ(save->text(), "Save");
    // Uses findChild because the button must not exist at all here, and field would report its
    // absence as a failure.
    EXPECT_EQ(editor->findChild<QPushButton*>("editor-another"), nullptr);
    EXPECT_EQ(editor->windowTitle(), "Edit task");
    TaskEditor* creating = open(Task(5, "list-1", ""), true);
    EXPECT_EQ(field<QPushButton>(creating, "editor-another")->text(), "Save and add another");
    EXPECT_EQ(creating->windowTitle(), "Create task");
}

TEST_F(TaskEditorTest, NameAndNotesStopAtTheirLimitsWithCounters) {
    TaskEditor* editor = open(Task(5, "list-1", ""), true);
    auto* nameCounter = field<QLabel>(editor, "editor-name-counter");
    auto* notesCounter = field<QLabel>(editor, "editor-notes-counter");
    EXPECT_EQ(nameCounter->text(), "0/256");
    EXPECT_EQ(notesCounter->text(), "0/1024");

    QTest::keyClicks(name(editor), QString(250, 'a'));
    QApplication::clipboard()->setText("line one\nline two");
    // 250 characters leave room for 6 of the 256. The pasted lines are joined and cut, so only
    // "line o" gets in.
    QTest::keyClick(name(editor), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(name(editor)->toPlainText(), QString(250, 'a') + "line o");
    EXPECT_EQ(nameCounter->text(), "256/256");
    // At the limit further typing is dropped and does not replace what is already there.
    QTest::keyClicks(name(editor), "zz");
    EXPECT_EQ(name(editor)->toPlainText().size(), 256);

    QApplication::clipboard()->setText(QString(1100, 'n'));
    // 1100 characters are pasted and the first 1024 stay. The paste is cut to fit, not refused as
    // a whole.
    QTest::keyClick(notes(editor), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(notes(editor)->toPlainText().size(), 1024);
    EXPECT_EQ(notesCounter->text(), "1024/1024");
}

TEST_F(TaskEditorTest, PastedLinesJoinInTheNameAndACutNeverSplitsASurrogatePair) {
    TaskEditor* editor = open(Task(5, "list-1", ""), true);
    // A line break becomes one space, and so does the pair of carriage return and line feed, so no
    // double space appears before "and".
    QApplication::clipboard()->setText("Buy\nmilk\r\nand eggs");
    QTest::keyClick(name(editor), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(name(editor)->toPlainText(), "Buy milk and eggs");

    name(editor)->clear();
    QTest::keyClicks(name(editor), QString(255, 'a'));
    // The emoji takes two UTF-16 units while only one is free after 255 characters. Half a pair
    // would be broken text, so it is left out, and the x behind it does not slip into the free
    // place either.
    QApplication::clipboard()->setText(QString::fromUtf8("\U0001F600x"));
    QTest::keyClick(name(editor), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(name(editor)->toPlainText(), QString(255, 'a'));
}

TEST_F(TaskEditorTest, TextsLongerThanTheLimitAtOpeningAreLeftWholeWithoutCounter) {
    const QString longNotes(1500, 'n');
    const Task task = Task(5, "list-1", QString(300, 'w'))
                          .withNotes(QString(1000, 'm'))
                          .withSeries(QStringList{QString(200, 's')});
    // The overlong name and notes are written straight into the JSON form of the task, so the
    // editor meets stored text that is already past its limits.
    Task raw = Task::fromJson(
        [&] {
            Json json = task.toJson();
            json["name"] = std::string(300, 'w');
            json["fields"]["notes"] = longNotes.toStdString();
            return json;
        }(),
        storedJson);
    TaskEditor* editor = open(raw);
    EXPECT_EQ(name(editor)->toPlainText().size(), 300);
    // The counters exist but are hidden, since the text was past the limit from the start.
    EXPECT_FALSE(field<QLabel>(editor, "editor-name-counter")->isVisible());
    EXPECT_FALSE(field<QLabel>(editor, "editor-notes-counter")->isVisible());
    // Typing still works here: 300 characters and 4 more give 304. The limit is not forced on a
    // text that was already longer when the editor opened.
    QTest::keyClicks(name(editor), "more");
    EXPECT_EQ(name(editor)->toPlainText().size(), 304);
    // This entry has 200 characters and is within the limit, so its field keeps the usual maximum.
    EXPECT_EQ(field<QLineEdit>(editor, "editor-series-0")->maxLength(), 256);
    QTest::keyClick(name(editor), Qt::Key_Return);
    // The name is cut when it is written; the untouched notes stay as they were.
    const Task result = saved(editor, raw);
    EXPECT_EQ(result.name().size(), 256);
    EXPECT_EQ(result.notes(), longNotes);
}

TEST_F(TaskEditorTest, UserTextIsShownAsTyped) {
    const QString markup = "<b>Bold</b> &amp; <i>x</i>";
    TaskEditor* editor =
        open(plainTask().withName(markup).withNotes(markup).withSeries(QStringList{markup}));
    EXPECT_EQ(name(editor)->toPlainText(), markup);
    EXPECT_EQ(notes(editor)->toPlainText(), markup);
    EXPECT_EQ(field<QLineEdit>(editor, "editor-series-0")->text(), markup);
    QTest::keyClick(name(editor), Qt::Key_Return);
    // The editor was opened with the markup texts and nothing was changed. Applied to a task with
    // other texts, the result alters nothing, which shows that it carries only edits and no copies
    // of the fields.
    EXPECT_EQ(saved(editor, plainTask()), plainTask());
}

TEST_F(TaskEditorTest, ADueDateIsPickedFromTheCalendarAndStoredAtNoon) {
    TaskEditor* editor = open(plainTask());
    auto* due = field<QPushButton>(editor, "editor-due");
    EXPECT_EQ(due->text(), "Set a due date");
    // The fields that depend on a due date exist from the start but stay hidden until there is
    // one.
    EXPECT_FALSE(field<QWidget>(editor, "editor-due-clear")->isVisible());
    EXPECT_FALSE(field<QWidget>(editor, "editor-now-days")->isVisible());
    EXPECT_FALSE(field<QWidget>(editor, "editor-hide")->isVisible());

    DatePicker* picker = openPicker(editor);
    ASSERT_TRUE(picker);
    // Without a due date the calendar opens on today as given by the test's clock.
    EXPECT_EQ(picker->calendar()->selectedDate(), QDate(2026, 3, 10));
    EXPECT_EQ(picker->calendar()->minimumDate(), QDate(1970, 1, 1));
    EXPECT_EQ(picker->calendar()->maximumDate(), QDate(2126, 1, 1));
    // Escape closes only the picker. The editor stays open and no date is set.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !editor->findChild<DatePicker*>(); }));
    EXPECT_EQ(due->text(), "Set a due date");

    pickWithKeys(editor, 2);
    EXPECT_EQ(due->text(), "2026-03-12 Thu (in 2 days)");
    // Picking the first date fills in a window of 1 day. Hiding the task stays off, and its window
    // of 30 days shows up only after the box is ticked.
    EXPECT_EQ(field<QLineEdit>(editor, "editor-now-days")->text(), "1");
    auto* hide = field<QCheckBox>(editor, "editor-hide");
    EXPECT_EQ(hide->text(), "Unavailable until close to the date");
    EXPECT_FALSE(hide->isChecked());
    EXPECT_FALSE(field<QWidget>(editor, "editor-available-days")->isVisible());
    toggle(hide);
    auto* available = field<QLineEdit>(editor, "editor-available-days");
    EXPECT_TRUE(available->isVisible());
    EXPECT_EQ(available->text(), "30");
    retype(available, "45");

    // The picker opens on the chosen day.
    pickWithKeys(editor, 1);
    // One step right from 12 March gives the 13th. Counted from today it would have been the 11th,
    // so the picker did start on the chosen day, and the 45 typed before outlives the change of
    // date.
    EXPECT_EQ(due->text(), "2026-03-13 Fri (in 3 days)");
    QTest::keyClick(name(editor), Qt::Key_Return);
    const Task result = saved(editor, plainTask());
    EXPECT_EQ(fromMillis(*result.due()), QDateTime(QDate(2026, 3, 13), QTime(12, 0)));
    // The proposed window of 1 day is stored although the user did not touch that field.
    EXPECT_EQ(result.fields()["nowDays"], 1);
    EXPECT_EQ(result.availableDays(), 45);
}

TEST_F(TaskEditorTest, RemovingTheDueDateRemovesItsWindows) {
    TaskEditor* editor = open(dueTask());
    auto* due = field<QPushButton>(editor, "editor-due");
    EXPECT_EQ(due->text(), "2026-03-12 Thu (in 2 days)");
    EXPECT_EQ(field<QLineEdit>(editor, "editor-now-days")->text(), "3");
    EXPECT_TRUE(field<QCheckBox>(editor, "editor-hide")->isChecked());
    EXPECT_EQ(field<QLineEdit>(editor, "editor-available-days")->text(), "10");
    auto* clear = field<QToolButton>(editor, "editor-due-clear");
    EXPECT_EQ(clear->toolTip(), "Remove due date");
    EXPECT_EQ(clear->accessibleName(), "Remove due date");
    // The button is used from the keyboard, and it disappears once the date is gone. The focus
    // must then move to the due button, or a keyboard user would lose their place.
    clear->setFocus();
    QTest::keyClick(clear, Qt::Key_Space);
    EXPECT_EQ(due->text(), "Set a due date");
    EXPECT_FALSE(clear->isVisible());
    EXPECT_FALSE(field<QWidget>(editor, "editor-now-days")->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), due);
    QTest::keyClick(name(editor), Qt::Key_Return);
    const Task result = saved(editor, dueTask());
    // The keys must be gone from the task, not merely empty. The two windows are counted from the
    // due date and have no meaning without it.
    for (const char* key : {"due", "nowDays", "availabledays"}) {
        EXPECT_FALSE(result.fields().contains(key)) << key;
    }
}

TEST_F(TaskEditorTest, DueTextsFollowTheDateStyle) {
    // Without a chosen style the date follows the locale and shows no weekday.
    TaskEditor* automatic = open(dueTask(), false, EditorSection::task, std::nullopt);
    EXPECT_EQ(field<QPushButton>(automatic, "editor-due")->text(), "Mar 12, 2026 (in 2 days)");
    // From noon on the 12th to 8:00 on the 14th is 44 hours, less than two full days, yet the text
    // says 2 days because calendar days are counted.
    _now = QDateTime(QDate(2026, 3, 14), QTime(8, 0));
    TaskEditor* late = open(dueTask(), false, EditorSection::task, DateStyle::dayMonthYear);
    EXPECT_EQ(field<QPushButton>(late, "editor-due")->text(), "Thu 12/3/2026 (2 days ago)");
}

struct ZoneCase {
    const char* label;
    const char* zone;
    QDate change;  // a day of 23 or 25 hours, or any day in UTC
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ZoneCase& c, std::ostream* out) {
    *out << c.label;
}

class DueAcrossDaylightSavingTest : public TaskEditorTest,
                                    public ::testing::WithParamInterface<ZoneCase> {};

// Late in the evening before a clock change, the next days are still "tomorrow" and "in 2 days",
// and each is stored at its own noon.
TEST_P(DueAcrossDaylightSavingTest, PickedDaysKeepTheirCalendarDay) {
    const ZoneCase& c = GetParam();
    const TimeZoneScope scope(c.zone);
    // The zone has just changed, so day values cached under the previous one must not be used.
    resetCalendarCache();
    // Half an hour before midnight on the eve of the change, the elapsed time and the calendar
    // disagree the most.
    _now = localDateTime(c.change.addDays(-1), QTime(23, 30));
    for (const int days : {1, 2}) {
        TaskEditor* editor = open(plainTask());
        pickWithKeys(editor, days);
        // The clock stands one day before the change, so picking 1 day ahead gives the day of the
        // change itself and 2 days the one after it, hence days - 1.
        EXPECT_EQ(field<QPushButton>(editor, "editor-due")->text(),
                  DateStyle(DateStyle::iso).format(c.change.addDays(days - 1)) + " (" +
                      formatDaysAway(days) + ")");
        QTest::keyClick(name(editor), Qt::Key_Return);
        const QDateTime stored = fromMillis(*saved(editor, plainTask()).due());
        EXPECT_EQ(stored.date(), c.change.addDays(days - 1));
        // Adding fixed steps of 24 hours to an earlier noon would give 11:00 or 13:00 after a
        // change of one hour. The time read back in this zone must be exactly 12:00.
        EXPECT_EQ(stored.time(), QTime(12, 0));
    }
    resetCalendarCache();
}

// The zones cover spring and autumn changes on both sides of the Atlantic, with UTC as the case
// without one. Lord Howe Island shifts its clock by only half an hour, so code that assumes whole
// hours fails there.
INSTANTIATE_TEST_SUITE_P(
    Zones, DueAcrossDaylightSavingTest,
    ::testing::Values(ZoneCase{"Utc", "UTC", QDate(2026, 3, 29)},
                      ZoneCase{"NewYorkSpring", "America/New_York", QDate(2026, 3, 8)},
                      ZoneCase{"NewYorkAutumn", "America/New_York", QDate(2026, 11, 1)},
                      ZoneCase{"BerlinSpring", "Europe/Berlin", QDate(2026, 3, 29)},
                      ZoneCase{"BerlinAutumn", "Europe/Berlin", QDate(2026, 10, 25)},
                      ZoneCase{"LordHoweAutumn", "Australia/Lord_Howe", QDate(2026, 4, 5)}),
    [](const ::testing::TestParamInfo<ZoneCase>& info) { return std::string(info.param.label); });

TEST_F(TaskEditorTest, RepeatSectionBuildsTheRuleWithALivePreview) {
    TaskEditor* editor = open(plainTask());
    auto* repeats = field<QCheckBox>(editor, "editor-repeats");
    auto* days = field<QLineEdit>(editor, "editor-repeat-days");
    EXPECT_EQ(repeats->text(), "Repeats");
    EXPECT_FALSE(days->isVisible());
    toggle(repeats);
    ASSERT_TRUE(days->isVisible());
    EXPECT_EQ(days->text(), "1");
    auto* after = field<QComboBox>(editor, "editor-repeat-after");
    EXPECT_EQ(after->currentText(), "When it is completed");
    EXPECT_EQ(after->itemText(1), "The previous due date");
    auto* preview = field<QLabel>(editor, "editor-next-due");
    // The preview starts from today, 10 March, and adds the interval: 1 day gives the 11th, and
    // the 7 typed next gives the 17th.
    EXPECT_EQ(preview->text(), "If completed today, next due 2026-03-11 Wed");

    retype(days, "7");
    EXPECT_EQ(preview->text(), "If completed today, next due 2026-03-17 Tue");
    // Without a usable number the preview falls back to an interval of 1 day.
    retype(days, "abc");
    EXPECT_EQ(preview->text(), "If completed today, next due 2026-03-11 Wed");
    retype(days, "14");

    auto* specific = field<QCheckBox>(editor, "editor-specific");
    EXPECT_EQ(specific->text(), "Only on certain days");
    EXPECT_FALSE(field<QWidget>(editor, "editor-month-1")->isVisible());
    toggle(specific);
    for (const char* chip : {"editor-month-4", "editor-monthday-31", "editor-monthday-32",
                             "editor-weekday-0", "editor-weekday-4"}) {
        // Chips are switched one by one. Number 32 in the row of month days means the last day of
        // the month.
        click(field<QToolButton>(editor, chip));
    }
    EXPECT_EQ(field<QToolButton>(editor, "editor-month-4")->text(), "Apr");
    EXPECT_EQ(field<QToolButton>(editor, "editor-monthday-32")->text(), "Last");
    EXPECT_EQ(field<QToolButton>(editor, "editor-weekday-0")->text(), "Sun");
    // In April, on the 30th (the last day, also standing for the 31st), then the next Sunday or
    // Thursday.
    EXPECT_EQ(preview->text(), "If completed today, next due 2026-04-30 Thu");
    // A second click takes Thursday off again. 30 April is a Thursday, so the date moves on to the
    // next Sunday, 3 May, even though that leaves the chosen month.
    click(field<QToolButton>(editor, "editor-weekday-4"));
    EXPECT_EQ(preview->text(), "If completed today, next due 2026-05-03 Sun");

    // Off and on again keeps the chips; saving while off stores none of them.
    toggle(specific);
    EXPECT_FALSE(field<QWidget>(editor, "editor-month-4")->isVisible());
    // With the restrictions off only the interval counts: 10 March plus 14 days is the 24th.
    EXPECT_EQ(preview->text(), "If completed today, next due 2026-03-24 Tue");
    toggle(specific);
    EXPECT_TRUE(field<QToolButton>(editor, "editor-month-4")->isChecked());
    EXPECT_TRUE(field<QToolButton>(editor, "editor-monthday-32")->isChecked());
    toggle(specific);
    QTest::keyClick(name(editor), Qt::Key_Return);
    const RepeatRule rule = saved(editor, plainTask()).repeat();
    EXPECT_EQ(rule.days, 14);
    EXPECT_EQ(rule.after, RepeatAfter::completed);
    // An unused restriction is stored as absent, not as an empty list.
    EXPECT_EQ(rule.months, std::nullopt);
    EXPECT_EQ(rule.monthDays, std::nullopt);
    EXPECT_EQ(rule.weekdays, std::nullopt);
}

TEST_F(TaskEditorTest, CountedFromTheDueDateAndEveryRestrictionStored) {
    TaskEditor* editor = open(dueTask());
    toggle(field<QCheckBox>(editor, "editor-repeats"));
    retype(field<QLineEdit>(editor, "editor-repeat-days"), "3");
    auto* after = field<QComboBox>(editor, "editor-repeat-after");
    after->setFocus();
    // Down moves the selection to the second entry without opening the list.
    QTest::keyClick(after, Qt::Key_Down);
    EXPECT_EQ(after->currentText(), "The previous due date");
    // Counted from the due date, the 12th plus 3 days gives the 15th. Counted from today it would
    // be the 13th.
    EXPECT_EQ(field<QLabel>(editor, "editor-next-due")->text(),
              "If completed today, next due 2026-03-15 Sun");
    toggle(field<QCheckBox>(editor, "editor-specific"));
    for (const char* chip : {"editor-month-3", "editor-month-12", "editor-monthday-1",
                             "editor-monthday-15", "editor-weekday-1"}) {
        click(field<QToolButton>(editor, chip));
    }
    // The second click clears day 1, so only day 15 may be stored.
    click(field<QToolButton>(editor, "editor-monthday-1"));
    QTest::keyClick(name(editor), Qt::Key_Return);
    const RepeatRule rule = saved(editor, dueTask()).repeat();
    EXPECT_EQ(rule.days, 3);
    EXPECT_EQ(rule.after, RepeatAfter::due);
    EXPECT_EQ(rule.months, (QList<qint64>{3, 12}));
    EXPECT_EQ(rule.monthDays, (QList<qint64>{15}));
    EXPECT_EQ(rule.weekdays, (QList<qint64>{1}));
}

TEST_F(TaskEditorTest, TurningRepeatOffKeepsTheSeries) {
    TaskEditor* editor = open(repeatingTask());
    EXPECT_TRUE(field<QToolButton>(editor, "editor-weekday-3")->isChecked());
    toggle(field<QCheckBox>(editor, "editor-repeats"));
    EXPECT_FALSE(field<QLabel>(editor, "editor-next-due")->isVisible());
    QTest::keyClick(name(editor), Qt::Key_Return);
    const Task result = saved(editor, repeatingTask());
    // Only the interval goes. The series is kept by itself, and it alone still makes the task
    // recurring.
    EXPECT_EQ(result.repeat().days, std::nullopt);
    EXPECT_EQ(result.repeat().series, (QStringList{"Dry", "Store"}));
    EXPECT_TRUE(result.isRecurring());
}

TEST_F(TaskEditorTest, SeriesFieldsGrowUpToTwentyFive) {
    TaskEditor* editor = open(plainTask());
    EXPECT_EQ(editor->findChildren<QLineEdit*>(QRegularExpression("^editor-series-")).size(), 1);
    EXPECT_EQ(field<QLineEdit>(editor, "editor-series-0")->accessibleName(), "Then 1");
    // Typing into the last field makes the next one appear, so a round finds its field only if the
    // one before it was filled. The object names count from 0 and the spoken labels from 1, so
    // field 24 is "Then 25".
    for (int i = 0; i < 25; ++i) {
        auto* entry =
            field<QLineEdit>(editor, QString("editor-series-%1").arg(i).toLatin1().constData());
        ASSERT_TRUE(entry);
        QTest::keyClicks(entry, QString("Step %1").arg(i + 1));
    }
    const auto fields = editor->findChildren<QLineEdit*>(QRegularExpression("^editor-series-"));
    // Text in the last field adds no further one, so the count stops at 25.
    EXPECT_EQ(fields.size(), 25);
    EXPECT_EQ(field<QLineEdit>(editor, "editor-series-24")->accessibleName(), "Then 25");
    // The new field becomes visible only after the event loop has had time to lay it out.
    EXPECT_TRUE(waitUntil([&] { return fields.last()->isVisible(); }));
    QTest::keyClick(name(editor), Qt::Key_Return);
    const QStringList series = *saved(editor, plainTask()).repeat().series;
    EXPECT_EQ(series.size(), 25);
    EXPECT_EQ(series.last(), "Step 25");
    // A series without the repeat switch stores no interval.
    EXPECT_EQ(saved(editor, plainTask()).repeat().days, std::nullopt);
}

// Runs for the three sections below the first one. The task section is left out because there the
// name takes the focus.
class OpenOnSectionTest : public TaskEditorTest,
                          public ::testing::WithParamInterface<EditorSection> {};

// Gives the part of the test name that stands for the section. The switch has no default, so a
// compiler can warn when a new section is not handled, and the last return covers values outside
// the enum.
std::string sectionName(EditorSection section) {
    switch (section) {
        case EditorSection::task:
            return "Task";
        case EditorSection::due:
            return "Due";
        case EditorSection::repeat:
            return "Repeat";
        case EditorSection::series:
            return "Series";
    }
    return "Unknown";
}

// The editor holds the keyboard itself, so the shortcuts work at once, and the section's heading
// is scrolled into view.
TEST_P(OpenOnSectionTest, ScrollsToTheSectionAndHoldsTheKeyboard) {
    // At this height the content does not fit, so reaching a lower section takes real scrolling.
    _window.resize(900, 420);
    TaskEditor* editor = open(repeatingTask(), false, GetParam());
    auto* scroll = field<QScrollArea>(editor, "editor-scroll");
    const QString heading = GetParam() == EditorSection::due      ? "Due"
                            : GetParam() == EditorSection::repeat ? "Repeat"
                                                                  : "Series";
    QLabel* label = nullptr;
    // The heading is found by its text. The loop goes through all labels, so the last one that
    // matches is used.
    for (QLabel* candidate : editor->findChildren<QLabel*>()) {
        if (candidate->text() == heading) {
            label = candidate;
        }
    }
    ASSERT_TRUE(label);
    ASSERT_TRUE(waitUntil([&] {
        // The label's corner is translated into the coordinates of the visible area. The whole
        // label must lie inside it, as a heading cut in half would not do.
        const QRect inViewport(label->mapTo(scroll->viewport(), QPoint(0, 0)), label->size());
        return scroll->viewport()->rect().contains(inViewport);
    }));
    EXPECT_EQ(QApplication::focusWidget(), editor);
    // The key goes to the editor itself, so the shortcut has to work while no field has the focus.
    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(editor->result());
    EXPECT_FALSE(editor->result()->another);
}

INSTANTIATE_TEST_SUITE_P(Sections, OpenOnSectionTest,
                         ::testing::Values(EditorSection::due, EditorSection::repeat,
                                           EditorSection::series),
                         [](const ::testing::TestParamInfo<EditorSection>& info) {
                             return sectionName(info.param);
                         });

// The question's title depends on whether the task is new, and the way of leaving must make no
// difference to it.
struct DiscardCase {
    const char* label;
    bool isNew;
    bool viaEscape;
    const char* title;
};

void PrintTo(const DiscardCase& c, std::ostream* out) {
    *out << c.label;
}

class DiscardTest : public TaskEditorTest, public ::testing::WithParamInterface<DiscardCase> {
protected:
    // Leaves by the way the case names. Escape is sent to the editor itself, the other way is a
    // click on its cancel button.
    void leave(TaskEditor* editor) {
        if (GetParam().viaEscape) {
            QTest::keyClick(editor, Qt::Key_Escape);
        } else {
            click(field<QToolButton>(editor, "editor-cancel"));
        }
    }
};

TEST_P(DiscardTest, ChangesAreDiscardedOnlyAfterAsking) {
    const DiscardCase& c = GetParam();
    TaskEditor* editor = open(c.isNew ? plainTask().withName("") : plainTask(), c.isNew);
    // A new task is changed in its name and an existing one in its notes, so both fields are shown
    // to count as a change.
    QTest::keyClicks(c.isNew ? name(editor) : notes(editor), "Blue can");
    leave(editor);
    QDialog* ask = discardDialog(editor);
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->windowTitle(), c.title);
    EXPECT_TRUE(editor->isVisible());
    // Keep editing is the default: Enter or Escape goes back to the typed task.
    auto* keep = field<QPushButton>(ask, "keep-editing");
    EXPECT_EQ(keep->text(), "Keep editing");
    EXPECT_EQ(field<QPushButton>(ask, "confirm-discard")->text(), "Discard");
    EXPECT_TRUE(keep->isDefault());
    // The question may be deleted once it is answered. The guarded pointer then turns null, and
    // the wait below does not touch a destroyed dialog.
    QPointer<QDialog> asked = ask;
    QWidget* focus = QApplication::focusWidget();
    // The key goes to the widget with the focus if that is inside the question, and otherwise to
    // the default button. Escape and Enter are shared out over the cases.
    QTest::keyClick(focus && ask->isAncestorOf(focus) ? focus : keep,
                    c.viaEscape ? Qt::Key_Escape : Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !asked || !asked->isVisible(); }));
    // The editor hears the answer on the next turn of the loop.
    QCoreApplication::processEvents();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(c.isNew ? name(editor)->toPlainText() : notes(editor)->toPlainText(), "Blue can");

    // The window's own close button asks as well.
    editor->close();
    // The editor must stay open while this second question waits, so closing the window may not
    // get around the check.
    asked = discardDialog(editor);
    ASSERT_TRUE(asked);
    EXPECT_TRUE(editor->isVisible());
    QTest::keyClick(field<QPushButton>(asked, "keep-editing"), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !asked || !asked->isVisible(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(editor->isVisible());

    // The third attempt is confirmed. That the question appears again shows that keeping the text
    // twice did not mark it as settled.
    leave(editor);
    ask = discardDialog(editor);
    ASSERT_TRUE(ask);
    click(field<QPushButton>(ask, "confirm-discard"));
    ASSERT_TRUE(waitUntil([&] { return !editor->isVisible(); }));
    EXPECT_EQ(editor->QDialog::result(), QDialog::Rejected);
    EXPECT_FALSE(editor->result());
}

TEST_P(DiscardTest, AnUnchangedEditorClosesAtOnce) {
    const DiscardCase& c = GetParam();
    TaskEditor* editor = open(c.isNew ? plainTask().withName("") : plainTask(), c.isNew);
    // Typed and taken back again is no change.
    QTest::keyClicks(notes(editor), "x");
    // The text is back to what it was, so the check has to compare contents and not merely notice
    // that a key was pressed.
    QTest::keyClick(notes(editor), Qt::Key_Backspace);
    leave(editor);
    EXPECT_FALSE(editor->isVisible());
    // Looks for the question directly, because discardDialog would wait for its full timeout when
    // none comes.
    EXPECT_EQ(editor->findChild<QDialog*>(QStringLiteral("discard-dialog")), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DiscardTest,
    ::testing::Values(DiscardCase{"NewTaskByEscape", true, true, "Discard this task?"},
                      DiscardCase{"NewTaskByCloseButton", true, false, "Discard this task?"},
                      DiscardCase{"EditByEscape", false, true, "Discard your changes?"},
                      DiscardCase{"EditByCloseButton", false, false, "Discard your changes?"}),
    [](const ::testing::TestParamInfo<DiscardCase>& info) {
        return std::string(info.param.label);
    });

TEST_F(TaskEditorTest, EnterInTheCalendarPicksTheDayShownAfterATypedYear) {
    TaskEditor* editor = open(plainTask());
    DatePicker* picker = openPicker(editor);
    ASSERT_TRUE(picker);
    // These are the object names that QCalendarWidget gives its own parts. The year button is
    // clicked to bring up the spin box.
    auto* yearButton = picker->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
    ASSERT_TRUE(yearButton);
    QTest::mouseClick(yearButton, Qt::LeftButton);
    auto* year = picker->findChild<QSpinBox*>(QStringLiteral("qt_calendar_yearedit"));
    ASSERT_TRUE(year && year->isVisible());
    ASSERT_TRUE(waitUntil([&] { return year->hasFocus(); }));
    // Keys go to whatever holds the focus after the click, as a user's typing would.
    QWidget* typing = QApplication::focusWidget();
    QTest::keyClick(typing, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(typing, "2028");
    // One Enter both takes over the typed year and picks the day. The month and day stay, so 10
    // March 2026 becomes 10 March 2028.
    QTest::keyClick(typing, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !editor->findChild<DatePicker*>(); }));
    // form() gives the current state of the fields, so the date can be checked without saving.
    ASSERT_TRUE(editor->form().due);
    EXPECT_EQ(editor->form().due->date(), QDate(2028, 3, 10));
}

TEST_F(TaskEditorTest, TodayTomorrowAndNextWeekTakeOneClick) {
    TaskEditor* editor = open(plainTask());
    // Today comes last and so must replace a later date that is already set. Next week means 7
    // days ahead, from the 10th to the 17th.
    const QList<QPair<const char*, QDate>> cases = {
        {"editor-due-next-week", QDate(2026, 3, 17)},
        {"editor-due-tomorrow", QDate(2026, 3, 11)},
        {"editor-due-today", QDate(2026, 3, 10)},
    };
    for (const auto& [key, day] : cases) {
        click(field<QPushButton>(editor, key));
        ASSERT_TRUE(editor->form().due) << key;
        EXPECT_EQ(editor->form().due->date(), day) << key;
        EXPECT_EQ(editor->form().due->time(), QTime(12, 0)) << key;
    }
    EXPECT_EQ(field<QPushButton>(editor, "editor-due")->text(), "2026-03-10 Tue (today)");
    // The shortcuts set the date and leave the editor open.
    EXPECT_TRUE(editor->isVisible());
}

TEST_F(TaskEditorTest, ATypedDateIsCheckedAsTypedAndPickedWithEnter) {
    TaskEditor* editor = open(plainTask());
    auto* typed = field<QLineEdit>(editor, "editor-due-typed");
    auto* hint = field<QLabel>(editor, "editor-due-typed-hint");
    EXPECT_EQ(typed->placeholderText(), "M/d/yyyy");
    // The cases share one editor, so a date accepted in one round is still set in the next. The
    // last one is a real date but lies before 1970, where the calendar begins.
    const struct {
        const char* text;
        std::optional<QDate> due;
    } cases[] = {
        {"13/45/2026", std::nullopt},
        {"4/1/2026", QDate(2026, 4, 1)},
        {"4/2/27", QDate(2027, 4, 2)},
        {"1/1/1969", std::nullopt},
    };
    for (const auto& c : cases) {
        retype(typed, c.text);
        // The hint follows the typing and must be right before Enter is pressed.
        EXPECT_EQ(hint->isVisible(), !c.due) << c.text;
        // For the last case this is 2 April 2027 from the round before, so a refused date must
        // leave an earlier choice in place.
        const std::optional<QDateTime> before = editor->form().due;
        QTest::keyClick(typed, Qt::Key_Return);
        // Enter in this field belongs to the date. It must not press the default Save button.
        EXPECT_TRUE(editor->isVisible()) << c.text;
        if (c.due) {
            ASSERT_TRUE(editor->form().due) << c.text;
            EXPECT_EQ(editor->form().due->date(), *c.due) << c.text;
            // An accepted date empties the field, while a refused text stays there to be
            // corrected.
            EXPECT_EQ(typed->text(), "") << c.text;
        } else {
            EXPECT_EQ(editor->form().due, before) << c.text;
            EXPECT_EQ(typed->text(), c.text);
            EXPECT_EQ(hint->text(), "Write the date as M/d/yyyy");
        }
    }
}

TEST_F(TaskEditorTest, TabMovesTopToBottom) {
    TaskEditor* editor = open(repeatingTask());
    // The name has the focus at the start, so the first Tab already leads to the notes. This also
    // shows that Tab leaves a text field instead of typing a tab into it.
    const QStringList expected = {
        "editor-notes",          "editor-due",          "editor-due-clear",
        "editor-due-today",      "editor-due-tomorrow", "editor-due-next-week",
        "editor-due-typed",      "editor-now-days",     "editor-hide",
        "editor-available-days", "editor-repeats",      "editor-repeat-days",
        "editor-repeat-after",   "editor-specific",     "editor-month-1"};
    QStringList seen;
    for (int i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen.append(QApplication::focusWidget()->objectName());
    }
    EXPECT_EQ(seen, expected);

    // Through the rest of the chips and the series, every step goes down the column or along a
    // row of chips, never back up.
    QWidget* content = field<QScrollArea>(editor, "editor-scroll")->widget();
    // Positions are taken inside the scrolled content, so they can be compared even when moving
    // the focus scrolls the view.
    QPoint previous = QApplication::focusWidget()->mapTo(content, QPoint(0, 0));
    // The third series field is the empty one after "Dry" and "Store" and the last in the column.
    // If Tab misses it, the focus leaves the content and the assertion ends the loop.
    while (QApplication::focusWidget()->objectName() != "editor-series-2") {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(content->isAncestorOf(focus)) << focus->objectName().toStdString();
        const QPoint at = focus->mapTo(content, QPoint(0, 0));
        // A step is right if it goes further down, or stays at the same height and goes further
        // right.
        EXPECT_TRUE(at.y() > previous.y() || (at.y() == previous.y() && at.x() > previous.x()))
            << focus->objectName().toStdString();
        previous = at;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The cancel and save buttons lie outside the scrolled content and come after it, cancel
    // first.
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "editor-cancel");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "editor-save");
}

TEST_F(TaskEditorTest, SizedForTheWindow) {
    TaskEditor* wide = open(plainTask());
    const int screenHeight = wide->screen()->availableGeometry().height();
    // The height is 720, or less on a screen that does not have that much room.
    EXPECT_EQ(wide->size(), QSize(560, std::min(720, screenHeight)));
    // Nothing was changed, so this closes without a question and leaves the window free for the
    // next editor.
    wide->reject();

    _window.resize(480, 560);
    TaskEditor* narrow = open(plainTask());
    // At 480 the window is narrower than the usual 560, so the editor covers it completely.
    EXPECT_EQ(narrow->geometry(), _window.geometry());
    _window.resize(420, 500);
    // The editor follows the window while it is open, and in the wider one below it goes back to
    // its own width.
    EXPECT_TRUE(waitUntil([&] { return narrow->geometry() == _window.geometry(); }));
    _window.resize(900, 500);
    EXPECT_TRUE(waitUntil([&] { return narrow->width() == 560; }));
}

// The screen's command runs the apply step on the freshest stored copy: a change made meanwhile
// (here through the store itself) survives in every field the user left alone.
struct ConcurrentCase {
    const char* label;
    // The edit is made in the open dialog, and elsewhere returns the stored task as changed in the
    // meantime. The check runs twice, on the live copy and on what a new start reads from the
    // device.
    std::function<void(TaskEditorTest*, TaskEditor*)> userEdit;
    std::function<Task(const Task&)> elsewhere;
    std::function<void(const Task&)> check;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ConcurrentCase& c, std::ostream* out) {
    *out << c.label;
}

// The helpers of the fixture are protected, and the lambdas of the cases are not members of it.
// The public wrappers here give them access.
class ConcurrentEditTest : public TaskEditorTest,
                           public ::testing::WithParamInterface<ConcurrentCase> {
public:
    static void typeNotes(TaskEditor* editor, const QString& text) {
        QTest::keyClicks(notes(editor), text);
    }
    static void pickDay(TaskEditor* editor, int days) { pickWithKeys(editor, days); }
};

TEST_P(ConcurrentEditTest, BothChangesSurvive) {
    const ConcurrentCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto store =
        std::make_shared<PrefsCacheStore>(SqliteKeyValueStore::open(dir.filePath("device.sqlite")));
    auto sync = std::make_unique<TodoSync>(nullptr, store, std::chrono::seconds(20),
                                           TodoSync::guestUser, [this] { return _now; });
    awaitTask(sync->start());
    // The creation stamp comes from the sync object and the rest from the shared sample, so the
    // task belongs to the local list and can be looked up there.
    const Task repeating = repeatingTask();
    const Task made(sync->newTask("local").created(), QStringLiteral("local"), repeating.name(),
                    std::nullopt, std::nullopt, std::nullopt, repeating.fields());
    sync->save({made.withNotes(QString("Blue can"))});
    ASSERT_TRUE(sync->task("local", made.created()));
    // The dialog works on this copy, which is out of date as soon as the case changes the stored
    // task.
    const Task opened = *sync->task("local", made.created());

    auto pending = showTaskEditor(&_window, DateStyle::iso, false, opened);
    QPointer<TaskEditor> editor;
    ASSERT_TRUE(waitUntil([&] {
        editor = _window.findChild<TaskEditor*>();
        return editor && QApplication::activeWindow() == editor;
    }));
    c.userEdit(this, editor);
    // Saved while the dialog is still open, after the user's edit and before Enter.
    sync->save({c.elsewhere(*sync->task("local", made.created()))});
    QTest::keyClick(name(editor), Qt::Key_Return);
    const std::optional<EditorResult> result = awaitTask(std::move(pending));
    ASSERT_TRUE(result);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(editor.isNull());

    // The result is applied to a copy read just now. Applied to the one that was opened, it would
    // bring back the old values and undo the change made elsewhere.
    sync->save({result->apply(*sync->task("local", made.created()))});
    c.check(*sync->task("local", made.created()));
    // The write to the device must be finished before the object is disposed of, or the second
    // check could read older data.
    ASSERT_TRUE(awaitTask(sync->whenSaved()));
    sync->dispose();
    sync.reset();

    // What was stored on the device holds both changes too.
    TodoSync reopened(nullptr, store, std::chrono::seconds(20), TodoSync::guestUser,
                      [this] { return _now; });
    awaitTask(reopened.start());
    c.check(*reopened.task("local", made.created()));
    reopened.dispose();
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ConcurrentEditTest,
    ::testing::Values(
        ConcurrentCase{"NotesHereNameElsewhere",
                       [](TaskEditorTest*, TaskEditor* editor) {
                           // The cursor stands behind "Blue can", so the typed text is added to
                           // it.
                           ConcurrentEditTest::typeNotes(editor, ", not the red one");
                       },
                       [](const Task& task) { return task.withName("Water the plants"); },
                       [](const Task& task) {
                           EXPECT_EQ(task.name(), "Water the plants");
                           EXPECT_EQ(task.notes(), "Blue can, not the red one");
                       }},
        ConcurrentCase{
            "DueHereRuleElsewhere",
            [](TaskEditorTest*, TaskEditor* editor) { ConcurrentEditTest::pickDay(editor, 3); },
            [](const Task& task) {
                RepeatRule rule = task.repeat();
                rule.days = 30;
                return task.withRepeat(rule).withNotes(QString("Green can"));
            },
            [](const Task& task) {
                // The picker starts on the due date the task already has, so 3 steps lead from 12
                // to 15 March. No clock is passed to showTaskEditor here, and the outcome does not
                // depend on the current day.
                EXPECT_EQ(fromMillis(*task.due()).date(), QDate(2026, 3, 15));
                EXPECT_EQ(task.repeat().days, 30);
                EXPECT_EQ(task.notes(), "Green can");
            }},
        ConcurrentCase{
            "NothingHere", [](TaskEditorTest*, TaskEditor*) {},
            [](const Task& task) { return task.withName("Renamed").withDue(std::nullopt); },
            [](const Task& task) {
                // Saving without an edit must write nothing back. Otherwise the old name and the
                // removed due date would return.
                EXPECT_EQ(task.name(), "Renamed");
                EXPECT_EQ(task.due(), std::nullopt);
                EXPECT_EQ(task.notes(), "Blue can");
            }},
        ConcurrentCase{
            "SeriesHereIntervalElsewhere",
            [](TaskEditorTest*, TaskEditor* editor) {
                auto* entry = editor->findChild<QLineEdit*>("editor-series-2");
                // The third field is the empty one behind the two stored entries, so the text
                // becomes a new entry at the end.
                QTest::keyClicks(entry, "Put away");
            },
            [](const Task& task) {
                RepeatRule rule = task.repeat();
                rule.days = 2;
                return task.withRepeat(rule);
            },
            [](const Task& task) {
                // The interval and the series belong to the same rule, yet they are merged one by
                // one: 2 days from elsewhere and the third entry from the editor both stay.
                EXPECT_EQ(task.repeat().days, 2);
                EXPECT_EQ(task.repeat().series, (QStringList{"Dry", "Store", "Put away"}));
            }}),
    [](const ::testing::TestParamInfo<ConcurrentCase>& info) {
        return std::string(info.param.label);
    });

}  // namespace
}  // namespace velmora
