// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "core/tests/support/event_loop.h"
#include "core/tests/support/screenshots.h"
#include "core/tests/support/time_zone_scope.h"
#include "core/widgets/growing_text_edit.h"
#include "todo/features/model_base/calendar_days.h"
#include "todo/features/task_editor/task_editor.h"

namespace velmora {
namespace {

// Drives a real task editor with key presses and clicks, to check that dates and repeats typed
// into the name reach the chips, the due and repeat sections and the saved task. Tests open the
// editor through the fixture, type into the name field and look widgets up by object name. Saving
// presses Enter and applies the result to the task that was opened. Clock, locale and time zone
// are fixed, so "tomorrow" means 11 March 2026 on any machine.
const QDate kToday(2026, 3, 10);  // a Tuesday

class QuickAddEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        _window.resize(900, 1000);
        _window.show();
        // A failed assertion here keeps the test body from running, which would otherwise wait for
        // focus in a window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&_window));
    }

    // `_window` owns the editor, so a test need not delete it. Quick add is switched on before the
    // dialog opens and thus before any key arrives.
    TaskEditor* open(const Task& task, bool isNew = true) {
        auto* editor = new TaskEditor(DateStyle::iso, isNew, task, EditorSection::task, &_window,
                                      [] { return localDateTime(kToday, QTime(9, 30)); });
        editor->recogniseDates(QLocale(QLocale::English, QLocale::UnitedStates));
        editor->fitTo(&_window);
        editor->open();
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
        // The Tab tests count their steps from the name field, so it must have the focus before
        // typing starts.
        EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == name(editor); }));
        return editor;
    }

    // One round of events can post more, such as a layout that asks for a repaint, hence several
    // rounds before the picture is taken.
    static void settle(QWidget* editor) {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
        editor->repaint();
    }

    template <class T>
    static T* find(QWidget* editor, const char* key) {
        // Null when the editor has no child of this type and name.
        return editor->findChild<T*>(QString::fromLatin1(key));
    }
    static GrowingTextEdit* name(TaskEditor* editor) {
        return find<GrowingTextEdit>(editor, "editor-name");
    }
    static QString dueText(TaskEditor* editor) {
        return find<QPushButton>(editor, "editor-due")->text();
    }
    // A chip that is shown, or null.
    static QFrame* chip(TaskEditor* editor, const char* key) {
        QFrame* found = find<QFrame>(editor, key);
        // A chip can exist while hidden, so finding the widget is not enough. `isVisible()` is
        // also false when the editor itself is not shown.
        return found && found->isVisible() ? found : nullptr;
    }
    static QString chipText(TaskEditor* editor, const char* key) {
        QFrame* found = chip(editor, key);
        return found ? found->findChild<QLabel*>()->text() : QString();
    }
    static Task saveWithEnter(TaskEditor* editor, const Task& task) {
        QTest::keyClick(name(editor), Qt::Key_Return);
        EXPECT_TRUE(editor->result().has_value());
        // If nothing was saved, the check above has already failed; handing back the task
        // unchanged lets the test go on without reading an empty optional.
        return editor->result() ? editor->result()->apply(task) : task;
    }
    // Without a due date this is an invalid `QDate`, which equals no real day.
    static QDate dueDay(const Task& task) {
        return task.due() ? fromMillis(*task.due()).date() : QDate();
    }

    // Declared first, so the zone is in force before the window exists and ends only after the
    // window and its editors are gone.
    TimeZoneScope _zone{"Europe/Berlin"};
    QWidget _window;
    const Task _new{1000, "list-1", ""};
};

TEST_F(QuickAddEditorTest, ADateTypedInTheNameSetsTheDueDateAndLeavesTheName) {
    TaskEditor* editor = open(_new);
    QTest::keyClicks(name(editor), "Call the dentist tomorrow");
    EXPECT_EQ(chipText(editor, "quick-add-due"), "Due: tomorrow");
    // The one selection marks the recognised phrase inside the name.
    EXPECT_EQ(name(editor)->extraSelections().size(), 1);
    EXPECT_TRUE(dueText(editor).startsWith("2026-03-11")) << dueText(editor).toStdString();
    // The field still shows what was typed; only the saved name loses the date.
    EXPECT_EQ(name(editor)->toPlainText(), "Call the dentist tomorrow");
    const Task saved = saveWithEnter(editor, _new);
    EXPECT_EQ(saved.name(), "Call the dentist");
    EXPECT_EQ(dueDay(saved), QDate(2026, 3, 11));
    // A day typed without a time is stored at noon.
    EXPECT_EQ(fromMillis(*saved.due()).time(), QTime(12, 0));
}

TEST_F(QuickAddEditorTest, ARepeatFillsTheRepeatSectionAndItsChipTakesItBack) {
    TaskEditor* editor = open(_new);
    QTest::keyClicks(name(editor), "Pay rent every month on the 1st");
    EXPECT_EQ(chipText(editor, "quick-add-repeat"), "Repeats: every month on the 1st");
    EXPECT_TRUE(find<QCheckBox>(editor, "editor-repeats")->isChecked());
    EXPECT_TRUE(find<QCheckBox>(editor, "editor-specific")->isChecked());
    EXPECT_EQ(find<QLineEdit>(editor, "editor-repeat-days")->text(), "1");
    EXPECT_EQ(find<QComboBox>(editor, "editor-repeat-after")->currentIndex(), 1);
    EXPECT_TRUE(find<QToolButton>(editor, "editor-monthday-1")->isChecked());
    // The phrase names no date of its own; the repeat's first day fills the due date. Counted from
    // 10 March, the next 1st is 1 April.
    EXPECT_TRUE(dueText(editor).startsWith("2026-04-01")) << dueText(editor).toStdString();

    // Taking the repeat back also takes the due date it started: nothing is recognised any more,
    // so `_followDue` restores what was there before, here no date.
    QTest::mouseClick(find<QToolButton>(editor, "quick-add-repeat-remove"), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return !chip(editor, "quick-add-repeat"); }));
    EXPECT_FALSE(find<QCheckBox>(editor, "editor-repeats")->isChecked());
    EXPECT_EQ(dueText(editor), "Set a due date");
    EXPECT_TRUE(name(editor)->extraSelections().isEmpty());
    const Task saved = saveWithEnter(editor, _new);
    // The words are no longer read as a repeat, so they stay in the saved name.
    EXPECT_EQ(saved.name(), "Pay rent every month on the 1st");
    EXPECT_FALSE(saved.due());
    EXPECT_FALSE(saved.repeat().repeats());
}

TEST_F(QuickAddEditorTest, ChipsAndPickersFollowEveryKeystroke) {
    TaskEditor* editor = open(_new);
    QTest::keyClicks(name(editor), "Gym fri");
    EXPECT_EQ(chipText(editor, "quick-add-due"), "Due: fri");
    EXPECT_TRUE(dueText(editor).startsWith("2026-03-13"));
    // "frid" is no date; "friday" is again.
    QTest::keyClicks(name(editor), "d");
    EXPECT_FALSE(chip(editor, "quick-add-due"));
    // `_followDue` puts back the due date held before the first phrase was read, which was none.
    EXPECT_EQ(dueText(editor), "Set a due date");
    // Completes "frid" to "friday" and adds a repeat, so both phrases are recognised side by side.
    QTest::keyClicks(name(editor), "ay every other week");
    EXPECT_EQ(chipText(editor, "quick-add-due"), "Due: friday");
    EXPECT_EQ(chipText(editor, "quick-add-repeat"), "Repeats: every other week");
    EXPECT_EQ(find<QLineEdit>(editor, "editor-repeat-days")->text(), "14");
    // Deletes key by key, so the name is read again with each half-removed phrase on the way.
    for (int i = 0; i < int(QStringLiteral(" every other week").size()); ++i) {
        QTest::keyClick(name(editor), Qt::Key_Backspace);
    }
    EXPECT_FALSE(chip(editor, "quick-add-repeat"));
    EXPECT_FALSE(find<QCheckBox>(editor, "editor-repeats")->isChecked());
    const Task saved = saveWithEnter(editor, _new);
    EXPECT_EQ(saved.name(), "Gym");
    // The date typed as "friday" outlives the repeat: the first Friday after Tuesday 10 March is
    // the 13th.
    EXPECT_EQ(dueDay(saved), QDate(2026, 3, 13));
}

TEST_F(QuickAddEditorTest, QuotesAndTagsAreNeverRead) {
    TaskEditor* editor = open(_new);
    // "Friday" and "today" would be dates on their own, but one stands in quotes and the other is
    // a tag.
    QTest::keyClicks(name(editor), "Watch \"Friday Night Lights\" #today");
    EXPECT_FALSE(chip(editor, "quick-add-due"));
    EXPECT_TRUE(name(editor)->extraSelections().isEmpty());
    EXPECT_EQ(saveWithEnter(editor, _new).name(), "Watch \"Friday Night Lights\" #today");
}

TEST_F(QuickAddEditorTest, AnExistingNameIsReadOnlyWhereTheUserTypes) {
    // Holds "tomorrow" twice, and neither may set a date just because the task was opened.
    const Task opened(1000, "list-1", "Review tomorrow's agenda tomorrow");
    TaskEditor* editor = open(opened, false);
    EXPECT_FALSE(chip(editor, "quick-add-due"));
    EXPECT_EQ(dueText(editor), "Set a due date");
    QTest::keyClicks(name(editor), " on friday");
    EXPECT_EQ(chipText(editor, "quick-add-due"), "Due: on friday");
    const Task saved = saveWithEnter(editor, opened);
    // Only the typed phrase is cut from the name; the words that were there before stay.
    EXPECT_EQ(saved.name(), "Review tomorrow's agenda tomorrow");
    EXPECT_EQ(dueDay(saved), QDate(2026, 3, 13));
}

TEST_F(QuickAddEditorTest, RemovingTheDueDateByHandKeepsTheWords) {
    TaskEditor* editor = open(_new);
    QTest::keyClicks(name(editor), "Call mom tomorrow");
    ASSERT_TRUE(chip(editor, "quick-add-due"));
    // The cleared date differs from the one quick add had set, so `_dueChanged` takes it as the
    // user's choice and has the phrase kept as words.
    QTest::mouseClick(find<QToolButton>(editor, "editor-due-clear"), Qt::LeftButton);
    EXPECT_FALSE(chip(editor, "quick-add-due"));
    EXPECT_EQ(dueText(editor), "Set a due date");
    // Typing on does not bring the kept words back.
    QTest::keyClicks(name(editor), " now");
    EXPECT_FALSE(chip(editor, "quick-add-due"));
    const Task saved = saveWithEnter(editor, _new);
    EXPECT_EQ(saved.name(), "Call mom tomorrow now");
    EXPECT_FALSE(saved.due());
}

TEST_F(QuickAddEditorTest, TabReachesAChipsRemoveButtonRightAfterTheName) {
    TaskEditor* editor = open(_new);
    QTest::keyClicks(name(editor), "Stretch every day");
    QTest::keyClick(name(editor), Qt::Key_Tab);
    QWidget* remove = find<QToolButton>(editor, "quick-add-repeat-remove");
    ASSERT_TRUE(remove);
    EXPECT_EQ(QApplication::focusWidget(), remove);
    QTest::keyClick(remove, Qt::Key_Space);
    EXPECT_TRUE(waitUntil([&] { return !chip(editor, "quick-add-repeat"); }));
    EXPECT_FALSE(find<QCheckBox>(editor, "editor-repeats")->isChecked());
    // The button that had the focus is gone with its chip, so the focus returns to the name, and
    // the next Tab finds no chip and goes on to the notes.
    EXPECT_EQ(QApplication::focusWidget(), name(editor));
    QTest::keyClick(name(editor), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(editor, "editor-notes"));
}

TEST_F(QuickAddEditorTest, ANameOfOnlyADateCannotBeSaved) {
    TaskEditor* editor = open(_new);
    QTest::keyClicks(name(editor), "tomorrow");
    // Without the phrase the name is empty, so the button is disabled, and Enter must not get past
    // that either.
    EXPECT_FALSE(find<QPushButton>(editor, "editor-save")->isEnabled());
    QTest::keyClick(name(editor), Qt::Key_Return);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(editor->result());
}

// Screenshots for a person to look at: VELMORA_SCREENSHOTS=<folder>.
TEST_F(QuickAddEditorTest, Screenshots) {
    const QString folder = testing::screenshotFolder();
    if (folder.isEmpty()) {
        GTEST_SKIP() << "set VELMORA_SCREENSHOTS to a folder to take them";
    }
    testing::inEachTheme([&](const QString& shade) {
        // One width on each side of the 600 limit in `fitTo`: at 420 the dialog fills the window,
        // at 1200 it keeps its own size.
        for (const int width : {420, 1200}) {
            _window.resize(width, 900);
            TaskEditor* editor = open(_new);
            QTest::keyClicks(name(editor), "Pay rent tomorrow every month on the 1st #home");
            QTest::keyClick(name(editor), Qt::Key_Tab);
            settle(editor);
            editor->grab().save(
                QStringLiteral("%1/quick-add-%2-%3.png").arg(folder, shade).arg(width));
            // With a name typed in, `reject` may ask before it closes, so the editor is deleted
            // directly and none is left when the next one opens.
            editor->reject();
            delete editor;
        }
    });
}

}  // namespace
}  // namespace velmora
