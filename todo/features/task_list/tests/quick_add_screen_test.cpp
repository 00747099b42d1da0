// SPDX-License-Identifier: GPL-3.0-or-later
// The list screen's new-task editor reads dates typed into the name only while the device's
// "Recognise dates in task names" switch is on.
#include <QApplication>

#include "todo/features/model_base/calendar_days.h"
#include "todo/features/shell/recognise_dates_store.h"
#include "todo/features/task_editor/task_editor.h"
#include "todo/features/task_list/tests/screen_fixture.h"

namespace velmora {
namespace {

using testing::ScreenFixture;

class QuickAddScreenTest : public ScreenFixture {
protected:
    void SetUp() override { startEngine(); }

    /// Adds a task through the add button and the editor, typing `line` as its name.
    void addTyping(const QString& line) {
        clickButton(QStringLiteral("add-task"));
        auto* editor = waitFor<TaskEditor>(QStringLiteral("task-editor"));
        ASSERT_TRUE(editor);
        QWidget* name = editor->findChild<QWidget*>(QStringLiteral("editor-name"));
        QTest::keyClicks(name, line);
        QTest::keyClick(name, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return !sync->tasksFor(listId()).isEmpty(); }));
    }

    QString listId() const { return sync->lists().first().id(); }
};

TEST_F(QuickAddScreenTest, TheSwitchDecidesWhetherTheNameIsRead) {
    struct Case {
        bool on;
        const char* name;
        QDate due;
    };
    for (const Case& c :
         {Case{true, "Call mum", QDate(2030, 3, 5)}, Case{false, "Call mum 2030-03-05", QDate()}}) {
        SCOPED_TRACE(c.on ? "on" : "off");
        open();
        EXPECT_TRUE(container->read(recogniseDatesProvider)) << "on by default";
        container->notifier(recogniseDatesProvider).choose(c.on);
        addTyping(QStringLiteral("Call mum 2030-03-05"));
        const Task added = sync->tasksFor(listId()).first();
        EXPECT_EQ(added.name(), c.name);
        EXPECT_EQ(added.due() ? fromMillis(*added.due()).date() : QDate(), c.due);
        sync->deleteTask(added);
        delete window;
        window = nullptr;
    }
}

}  // namespace
}  // namespace velmora
