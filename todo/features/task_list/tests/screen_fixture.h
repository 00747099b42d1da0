// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

#include "core/api/api_client.h"
#include "core/api/token_store.h"
#include "core/platform/app_lifecycle.h"
#include "core/providers/provider_container.h"
#include "core/router/router.h"
#include "core/router/router_view.h"
#include "core/storage/sqlite_key_value_store.h"
#include "core/tests/support/await_task.h"
#include "core/tests/support/event_loop.h"
#include "core/tests/support/manual_timer.h"
#include "core/tests/support/switched_lifecycle.h"
#include "core/widgets/linked_text.h"
#include "core/widgets/snack_bar.h"
#include "todo/features/offline/prefs_cache_store.h"
#include "todo/features/offline/todo_sync.h"
#include "todo/features/offline/todo_sync_providers.h"
#include "todo/features/task_list/collapsed_groups_provider.h"
#include "todo/features/task_list/screen_clock.h"
#include "todo/features/task_list/task_list_screen.h"
#include "todo/features/task_list/task_list_view.h"
#include "todo/features/task_list/task_rows_model.h"
#include "todo/features/todo_api/todo_repository.h"

namespace velmora::testing {

/// The task list screen on a real engine and a real router: a guest engine on a temporary
/// device by default, or one signed in to the reference server. The clock, the screen's
/// timers and the lifecycle are the test's.
class ScreenFixture : public ::testing::Test {
protected:
    // The preferences live in a SQLite file inside `folder`, so each test, having its own fixture,
    // begins with an empty device.
    ScreenFixture() {
        store = std::make_shared<PrefsCacheStore>(
            SqliteKeyValueStore::open(folder.filePath(QStringLiteral("preferences.sqlite"))));
    }

    // The order matters: the widgets refer to the router and the container, and the router's
    // routes hold a plain pointer to the container, so each goes before what it uses. The engine
    // is let go last.
    ~ScreenFixture() override {
        delete window;
        router.reset();
        container.reset();
        if (sync) {
            sync->dispose();
            // Pending writes must finish before the members are destroyed, which removes the
            // folder with the database file.
            awaitTask(sync->whenSaved());
        }
    }

    /// Starts the engine of `user` (the guest's when no server is given).
    void startEngine(const QString& user = QString::fromLatin1(TodoSync::guestUser),
                     const QString& baseUrl = {}, const QString& token = {}) {
        // Stays null when no base URL is given, which is how the guest engine runs without a
        // server.
        std::shared_ptr<TodoRepository> repository;
        if (!baseUrl.isEmpty()) {
            repository = std::make_shared<TodoRepository>(
                std::make_shared<ApiClient>(baseUrl, std::make_shared<MemoryTokenStore>(token)),
                std::chrono::seconds(5));
        }
        // The clock is a lambda reading `now` on each call, so a test that changes `now` moves the
        // engine's time too.
        sync = std::make_shared<TodoSync>(
            repository, store, std::chrono::seconds(20), user, [this] { return now; },
            TodoSync::RandomByte(), std::make_unique<ManualTimer>(syncTimer));
        awaitTask(sync->start());
    }

    /// Shows the app's window at `location` with the screen's routes, `width` wide.
    void open(const QString& location = QStringLiteral("/"), int width = 600) {
        // Needs startEngine() first, since `sync` is handed to the container here. To open a
        // second time, a test first deletes `window` and sets it to null, as the old screen refers
        // to the container replaced here.
        container = std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{
            todoSyncProvider.overrideWithValue(sync),
            appLifecycleProvider.overrideWithValue(lifecycle),
            screenClockProvider.overrideWithValue({[this] { return now; },
                                                   [this]() -> std::unique_ptr<OneShotTimer> {
                                                       // The timers made here share the `midnight` state,
                                                       // so the test keeps hold of them after the screen
                                                       // has taken ownership.
                                                       return std::make_unique<ManualTimer>(
                                                           midnight);
                                                   }}),
            linkOpenerProvider.overrideWithValue([this](const QUrl& url) { opened.append(url); }),
        });
        // The route lambda copies this plain pointer, which is valid only as long as the container
        // lives.
        ProviderContainer* c = container.get();
        const auto screenRoute = [c](const RouteMatch& match, Router& r, QWidget* parent) {
            return new TaskListScreen(*c, r, match, parent);
        };
        // Bare pages known only by their object name, enough to tell that navigation arrived
        // there.
        const auto plainRoute = [](const QString& key) {
            return [key](const RouteMatch&, Router&, QWidget* parent) {
                auto* page = new QWidget(parent);
                page->setObjectName(key);
                return page;
            };
        };
        // The start page and a single list share one screen; "/lists/abc" reaches it with "abc" as
        // listId.
        router = std::make_shared<Router>(
            QList<Route>{{QStringLiteral("/"), screenRoute},
                         {QStringLiteral("/lists/:listId"), screenRoute},
                         {QStringLiteral("/lists"), plainRoute(QStringLiteral("lists-page"))},
                         {QStringLiteral("/login"), plainRoute(QStringLiteral("login-page"))}},
            [](const Location&) { return std::nullopt; }, location);
        // Has no parent, so the fixture deletes it; the layout and the view are its children and
        // go with it.
        window = new QWidget();
        window->setWindowTitle(QStringLiteral("Velmora Todo"));
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        view = new RouterView(*router, window);
        layout->addWidget(view);
        window->resize(width, 720);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        settle();
    }

    /// Lets queued work (a deferred location change, a dialog opening) run.
    static void settle() {
        // One round may queue work for the next, hence three. It is no wait for timers or worker
        // threads; use waitUntil for those.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
        }
    }

    // Null while another kind of page is shown, such as "/login". list() and rows() use the result
    // unchecked, so call them only with the task list open.
    TaskListScreen* screen() const { return qobject_cast<TaskListScreen*>(view->currentPage()); }
    TaskListView* list() const { return screen()->view(); }
    TaskRowsModel* rows() const { return screen()->rows(); }

    template <class W = QWidget>
    W* find(const QString& key) const {
        // Searches the whole object tree under the window, so hidden widgets are found too, as are
        // dialogs parented inside it.
        return window->findChild<W*>(key);
    }

    /// The keys of the rows shown, in order ("group-now", "task-17...").
    QStringList rowKeys() const {
        QStringList keys;
        for (int row = 0; row < rows()->rowCount(); ++row) {
            // A row's first part key stands for the row itself; value(0) gives an empty string for
            // a row without keys.
            keys.append(rows()
                            ->data(rows()->index(row), TaskRowsModel::PartKeysRole)
                            .toStringList()
                            .value(0));
        }
        return keys;
    }

    // Asks the model, not the view, so a row scrolled out of sight still counts.
    bool shows(const QString& key) const { return rows()->rowOfKey(key).has_value(); }

    // A part is reached by its rectangle in the list, not as a widget, so the click goes to the
    // viewport at the rectangle's centre.
    void clickPart(const QString& key) {
        const QRect rect = list()->partRect(key);
        ASSERT_TRUE(rect.isValid()) << "no part " << key.toStdString();
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rect.center());
    }

    void clickButton(const QString& key) {
        auto* button = find<QAbstractButton>(key);
        ASSERT_NE(button, nullptr) << "no button " << key.toStdString();
        // find() also returns hidden buttons, so being visible is checked separately.
        ASSERT_TRUE(button->isVisible()) << key.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    /// Drags a row by its handle to the point `to` of the list's viewport with real mouse moves.
    void dragHandle(const QString& key, const QPoint& to) {
        const QPoint from = list()->partRect(key).center();
        QWidget* viewport = list()->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 6; ++step) {
            // Multiplying before dividing keeps rounding from adding up and makes the last step
            // land exactly on `to`: a drag of 120 pixels moves by 20, 40 and so on up to 120.
            const QPoint at = from + (to - from) * step / 6;
            // A move event has no button of its own; the held left button is reported in the
            // buttons state, which marks it as a drag.
            QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &move);
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    }

    // Reads the message at once, without waiting; empty also when there is no bar, so tests
    // expecting one poll this through waitUntil.
    QString snackText() const {
        auto* bar = window->findChild<SnackBar*>();
        return bar ? bar->text() : QString();
    }

    /// A modal dialog or sheet of the screen with this key, once it is open.
    template <class W = QWidget>
    W* waitFor(const QString& key) const {
        W* found = nullptr;
        waitUntil([&] {
            found = window->findChild<W*>(key);
            return found && found->isVisible();
        });
        return found;
    }

    // Declared before `store`, so it is destroyed after it and the directory outlasts the
    // fixture's hold on the database.
    QTemporaryDir folder;
    std::shared_ptr<PrefsCacheStore> store;
    // A fixed start time, so results don't depend on the day the tests run. The engine and the
    // screen both read it through lambdas.
    QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(9, 30));
    std::shared_ptr<ManualTimer::State> syncTimer = std::make_shared<ManualTimer::State>();
    std::shared_ptr<ManualTimer::State> midnight = std::make_shared<ManualTimer::State>();
    std::shared_ptr<SwitchedLifecycle> lifecycle = std::make_shared<SwitchedLifecycle>();
    std::shared_ptr<TodoSync> sync;
    std::unique_ptr<ProviderContainer> container;
    std::shared_ptr<Router> router;
    QWidget* window = nullptr;
    // A child of `window`, so it is gone once the window is deleted.
    RouterView* view = nullptr;
    // Links the screen asks to open are recorded here instead of leaving the app.
    QList<QUrl> opened;
};

}  // namespace velmora::testing
