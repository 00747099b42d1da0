/*
 * Drives the task list window with clicks and key presses, then checks the stored tasks, the
 * window title, the visible rows and the router's location. The engine starts before each test but
 * the window does not open, so a test can first store tasks through sync and then open the window
 * on them. Effects of input may arrive later, which is why the tests settle or wait for a
 * condition before they check.
 */
#include <QLineEdit>
#include <QToolButton>

#include "todo/features/task_list/task_editor.h"
#include "todo/features/task_list/tests/screen_fixture.h"

namespace velmora {
namespace {

using testing::ScreenFixture;

// Row keys are built from the creation number, so a task created as 7 has the key task-7.
QString taskKeyOf(const Task& task) {
    return QStringLiteral("task-%1").arg(task.created());
}

class TaskListScreenTest : public ScreenFixture {
protected:
    void SetUp() override { startEngine(); }

    // Needs at least one list to exist, because first() must not be called on an empty QList.
    QString listId() const { return sync->lists().first().id(); }

    // Stores the task directly, without the editor. The returned copy carries the creation number
    // from which tests build row and check box keys.
    Task add(const QString& name) {
        const Task task = sync->newTask(listId()).withName(name);
        sync->save({task});
        settle();
        return task;
    }

    /// Types a name into the open editor and saves it with Enter.
    void writeInEditor(const QString& name) {
        auto* editor = waitFor<TaskEditor>(QStringLiteral("task-editor"));
        ASSERT_TRUE(editor);
        auto* field = editor->findChild<QWidget*>(QStringLiteral("editor-name"));
        ASSERT_TRUE(field);
        QTest::keyClicks(field, name);
        QTest::keyClick(field, Qt::Key_Return);
        // Waits until the editor is gone, so that the next key or click does not meet one that is
        // still closing.
        ASSERT_TRUE(waitUntil([this] { return !window->findChild<TaskEditor*>(); }));
    }
};

TEST_F(TaskListScreenTest, TheAddButtonAndTheNKeyAddTasksThroughTheEditor) {
    open();
    clickButton(QStringLiteral("add-task"));
    writeInEditor(QStringLiteral("Buy milk"));
    list()->setFocus();
    QTest::keyClick(list(), Qt::Key_N);
    writeInEditor(QStringLiteral("Call Anna"));

    QStringList names;
    for (const Task& task : sync->tasksFor(listId())) {
        names.append(task.name());
    }
    // Sorted because the order in which the tasks are stored is not what this test checks.
    names.sort();
    EXPECT_EQ(names, (QStringList{"Buy milk", "Call Anna"}));
    for (const Task& task : sync->tasksFor(listId())) {
        EXPECT_TRUE(shows(taskKeyOf(task))) << task.name().toStdString();
    }
    EXPECT_EQ(window->windowTitle(), "(2) Velmora Todo");
}

TEST_F(TaskListScreenTest, BarButtonsCarryIconsAndNames) {
    open(QStringLiteral("/"), 600);
    for (const char* key : {"lists-button", "filter-button"}) {
        auto* button = find<QToolButton>(QLatin1String(key));
        ASSERT_TRUE(button) << key;
        EXPECT_FALSE(button->icon().isNull()) << key;
        EXPECT_FALSE(button->accessibleName().isEmpty()) << key;
    }
}

TEST_F(TaskListScreenTest, NTypedIntoTheSearchFieldStaysThere) {
    open(QStringLiteral("/"), 1000);
    auto* search = find<QLineEdit>(QStringLiteral("filter-search"));
    ASSERT_TRUE(search);
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("n+"));
    // Gives an editor opened by mistake time to appear; without it the null check below could pass
    // too early.
    settle();
    EXPECT_EQ(search->text(), "n+");
    EXPECT_EQ(window->findChild<TaskEditor*>(), nullptr);
}

TEST_F(TaskListScreenTest, CheckingOffChangesTheStoredTaskAndTheTitle) {
    const Task task = add(QStringLiteral("Water plants"));
    open();
    EXPECT_EQ(window->windowTitle(), "(1) Velmora Todo");
    clickPart(QStringLiteral("check-%1").arg(task.created()));
    ASSERT_TRUE(
        waitUntil([&] { return sync->task(listId(), task.created())->completed().has_value(); }));
    // The title counts open tasks, and at zero the brackets go too.
    EXPECT_EQ(window->windowTitle(), "Velmora Todo");
}

TEST_F(TaskListScreenTest, TheFilterTravelsThroughTheLocation) {
    add(QStringLiteral("Buy milk #home"));
    const Task other = add(QStringLiteral("Call Anna #work"));
    open(QStringLiteral("/"), 1000);
    auto* search = find<QLineEdit>(QStringLiteral("filter-search"));
    ASSERT_TRUE(search);
    QTest::keyClicks(search, QStringLiteral("milk"));
    ASSERT_TRUE(waitUntil([this] { return router->location().queryValue("q") == "milk"; }));
    EXPECT_FALSE(shows(taskKeyOf(other)));

    // A restart at the remembered location shows the same filter.
    delete window;
    // The fixture's pointer would otherwise still refer to the deleted window.
    window = nullptr;
    open(router->location().toString(), 1000);
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("filter-search"))->text(), "milk");
    EXPECT_FALSE(shows(taskKeyOf(other)));
}

TEST_F(TaskListScreenTest, AtMidnightTheDueLinesMoveOn) {
    const Task due =
        add(QStringLiteral("Pay rent")).withDue(QDateTime(now.date().addDays(1), QTime(12, 0)));
    // Saves the same task again, now with a due date of noon tomorrow.
    sync->save({due});
    open();
    ASSERT_TRUE(shows(taskKeyOf(due)));
    const QStringList before = rowKeys();
    ASSERT_TRUE(midnight->pending) << "the page waits for the next midnight";

    // The clock moves before the timer fires, so that the refresh reads the new date. With today
    // as day 0, the task is due on day 1 and it is now one second into day 2.
    now = QDateTime(now.date().addDays(2), QTime(0, 0, 1));
    testing::ManualTimer::fire(*midnight);
    settle();
    EXPECT_NE(rowKeys(), before) << "the task is overdue now and sits in another group";
    EXPECT_TRUE(midnight->pending) << "and the page waits for the next one";
}

}  // namespace
}  // namespace velmora
