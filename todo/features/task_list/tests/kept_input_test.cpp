// SPDX-License-Identifier: GPL-3.0-or-later
// What the user typed or chose on the task list screen survives what happens meanwhile: a list
// getting its server id, a change arriving during find and replace, a filter hiding the new task.
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSemaphore>
#include <QThreadPool>

#include "core/tests/support/fault_proxy.h"
#include "core/tests/support/reference_server.h"
#include "todo/features/task_editor/task_editor.h"
#include "todo/features/task_list/list_commands.h"
#include "todo/features/task_list/tests/screen_fixture.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;
using testing::ScreenFixture;

// Drives the real task list screen with simulated clicks and keys, then reads both the widgets and
// the sync engine to see what became of the input. Each test starts the engine before it opens the
// window, because the window is built around that engine. The first test talks to a reference
// server through a delaying proxy; the others run on the guest engine. Since the work finishes
// later than the click that starts it, the tests wait for a visible sign, such as a message or the
// editor closing, before they check the outcome.
class KeptInputTest : public ScreenFixture {
protected:
    // Needs a started engine that already holds a list, as first() may not be called on an empty
    // one.
    QString listId() const { return sync->lists().first().id(); }

    // The returned value is the one handed to save; its created() serves to read the task again
    // after later changes.
    Task add(const QString& name) {
        const Task task = sync->newTask(listId()).withName(name);
        sync->save({task});
        settle();
        return task;
    }

    QStringList names(const QString& list) const {
        QStringList found;
        for (const Task& task : sync->tasksFor(list)) {
            found.append(task.name());
        }
        // Sorted so that comparisons don't depend on the order in which the engine gives its
        // tasks.
        found.sort();
        return found;
    }

    // Returns null when no editor turns up, so callers assert on the result. The check here is an
    // EXPECT because a gtest ASSERT can't be used in a function that returns a value.
    TaskEditor* typeInEditor(const QString& name) {
        auto* editor = waitFor<TaskEditor>(QStringLiteral("task-editor"));
        EXPECT_TRUE(editor);
        if (editor) {
            QTest::keyClicks(editor->findChild<QWidget*>(QStringLiteral("editor-name")), name);
        }
        return editor;
    }

    /// A control of a dialog or sheet (a window of its own) once it is shown.
    static QAbstractButton* shownButton(const QString& key) {
        QAbstractButton* button = nullptr;
        waitUntil([&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top->isVisible() && (button = top->findChild<QAbstractButton*>(key)) &&
                    button->isVisible()) {
                    return true;
                }
            }
            return false;
        });
        // After a wait that ran out, `button` may hold a hidden match, or null from the last
        // window searched, so visibility is tested once more.
        return button && button->isVisible() ? button : nullptr;
    }

    // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test goes
    // on.
    void clickIn(const QString& key) {
        QAbstractButton* button = shownButton(key);
        ASSERT_TRUE(button) << key.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Calls the command's action directly, without opening a menu. The return after a match means
    // FAIL is reached only when no item has the key.
    void runListCommand(const QString& key) {
        for (const MainMenuItem& item : listCommands(screen(), *sync, sync->lists().first())) {
            if (item.value == key) {
                item.action();
                return;
            }
        }
        FAIL() << "no command " << key.toStdString();
    }
};

TEST_F(KeptInputTest, AnEditorOpenOnANewListSavesIntoItOnceTheServerGivesItsId) {
    ReferenceServer server;
    const QString token = server.registerUser(QStringLiteral("ana@example.com"));
    FaultProxy proxy(server.port());
    startEngine(QStringLiteral("ana"), proxy.baseUrl(), token);
    // This sync comes before the delay is set, so the proxy doesn't hold it up.
    awaitTask(sync->sync());
    // The server answers the new list only while the editor is open.
    proxy.setDelay(1500ms);
    proxy.setChooser([](const ProxiedRequest& request) {
        return request.method == "POST" && request.path.endsWith(QLatin1String("/lists"))
                   ? Fault::Delay
                   : Fault::None;
    });
    const QString localId = *sync->createList(QStringLiteral("Groceries"));
    open(QStringLiteral("/lists/") + localId);
    // A QPointer turns null if the page is destroyed, so the later comparison with screen() fails
    // if the page was replaced.
    QPointer<TaskListScreen> page = screen();
    ASSERT_TRUE(page);
    // If the id had already been swapped here, the rest would pass without an editor ever being
    // open during the change.
    ASSERT_EQ(sync->currentListId(localId), localId) << "the server answered too soon";

    clickButton(QStringLiteral("add-task"));
    QPointer<TaskEditor> editor = typeInEditor(QStringLiteral("Buy milk"));
    // The local id still works as a lookup key after the swap: currentListId then answers with the
    // server's id.
    ASSERT_TRUE(waitUntil([&] { return sync->currentListId(localId) != localId; }, 10000));
    const QString serverId = sync->currentListId(localId);
    // The address is waited for separately, since it may follow the engine's new id only later.
    ASSERT_TRUE(waitUntil([&] { return router->location().path() == "/lists/" + serverId; }));
    settle();

    ASSERT_TRUE(editor) << "the editor went with the page";
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(screen(), page.data());
    QTest::mouseClick(editor->findChild<QAbstractButton*>(QStringLiteral("editor-save")),
                      Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !window->findChild<TaskEditor*>(); }));
    EXPECT_EQ(names(serverId), QStringList{"Buy milk"});
}

TEST_F(KeptInputTest, FindAndReplaceKeepsACheckOffThatLandsWhileItWorks) {
    startEngine();
    const Task rent = add(QStringLiteral("Pay rent"));
    add(QStringLiteral("Split rent"));
    open();
    runListCommand(QStringLiteral("menu-find-replace"));
    auto* find = waitFor<QLineEdit>(QStringLiteral("find-text"));
    ASSERT_TRUE(find);
    QTest::keyClicks(find, QStringLiteral("rent"));
    QTest::keyClicks(window->findChild<QLineEdit*>(QStringLiteral("replace-text")),
                     QStringLiteral("lease"));
    clickIn(QStringLiteral("find-replace-preview"));
    QAbstractButton* apply = shownButton(QStringLiteral("find-replace-apply"));
    ASSERT_TRUE(apply);
    // The button can be shown before it is usable, and a click on a disabled button does nothing.
    ASSERT_TRUE(waitUntil([&] { return apply->isEnabled(); }));
    {
        // The worker threads are kept busy so the replacement cannot finish before the check-off;
        // meanwhile only queued calls run (painting would want a worker too): the closed dialog
        // hands back its choice and the replacement is queued for a worker.
        QThreadPool* pool = QThreadPool::globalInstance();
        const int threads = pool->maxThreadCount();
        pool->setMaxThreadCount(1);
        // Starts with nothing to acquire, so the job below blocks its thread until
        // release.release().
        QSemaphore release;
        pool->start([&release] { release.acquire(); });
        QTest::mouseClick(apply, Qt::LeftButton);
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        }
        sync->checkOffTask(*sync->task(listId(), rent.created()));
        release.release();
        // The global pool is shared by the whole process, so its old limit is put back for the
        // tests that follow.
        pool->setMaxThreadCount(threads);
    }
    ASSERT_TRUE(waitUntil([&] { return !snackText().isEmpty(); }));

    const std::optional<Task> paid = sync->task(listId(), rent.created());
    ASSERT_TRUE(paid);
    EXPECT_TRUE(paid->isCompleted()) << "the check-off was overwritten";
    EXPECT_EQ(paid->name(), "Pay rent");
    EXPECT_TRUE(names(listId()).contains("Split lease"));
    // Both names contained "rent", but "Pay rent" was checked off in between and left alone, so
    // only "Split rent" counts.
    EXPECT_EQ(snackText(), "Changed 1 task");
}

TEST_F(KeptInputTest, ANewTaskHiddenByTheFilterIsAnnouncedWithShowAll) {
    startEngine();
    add(QStringLiteral("Pay rent"));
    // The address starts the screen filtered by "rent", which "Buy milk" doesn't contain.
    open(QStringLiteral("/?q=rent"), 1000);
    ASSERT_TRUE(screen()->filter().isActive());
    clickButton(QStringLiteral("add-task"));
    TaskEditor* editor = typeInEditor(QStringLiteral("Buy milk"));
    ASSERT_TRUE(editor);
    QTest::keyClick(editor->findChild<QWidget*>(QStringLiteral("editor-name")), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !snackText().isEmpty(); }));
    EXPECT_EQ(snackText(), "Added “Buy milk”, hidden by the filter");

    auto* showAll = window->findChild<QAbstractButton*>(QStringLiteral("snack-bar-action"));
    ASSERT_TRUE(showAll);
    EXPECT_EQ(showAll->text(), "Show all");
    QTest::mouseClick(showAll, Qt::LeftButton);
    settle();
    EXPECT_FALSE(screen()->filter().isActive());
    EXPECT_EQ(router->location().toString(), "/");
    // The editor created this task, so the test has no copy of it and finds it by name to build
    // its row key from created().
    const std::optional<Task> milk = [&]() -> std::optional<Task> {
        for (const Task& task : sync->tasksFor(listId())) {
            if (task.name() == "Buy milk") {
                return task;
            }
        }
        return std::nullopt;
    }();
    ASSERT_TRUE(milk);
    EXPECT_TRUE(shows(QStringLiteral("task-%1").arg(milk->created())));
}

TEST_F(KeptInputTest, ANewTaskTheFilterShowsGetsNoMessage) {
    startEngine();
    open(QStringLiteral("/?q=milk"), 1000);
    clickButton(QStringLiteral("add-task"));
    TaskEditor* editor = typeInEditor(QStringLiteral("Buy milk"));
    ASSERT_TRUE(editor);
    QTest::keyClick(editor->findChild<QWidget*>(QStringLiteral("editor-name")), Qt::Key_Return);
    // No message is expected to wait for, so the editor's closing is the sign that the save went
    // through; settle() then gives an unwanted message the chance to appear.
    ASSERT_TRUE(waitUntil([&] { return !window->findChild<TaskEditor*>(); }));
    settle();
    EXPECT_EQ(snackText(), "");
}

}  // namespace
}  // namespace velmora
