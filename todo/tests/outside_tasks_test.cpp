// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "auth/session/session_providers.h"
#include "core/api/api_providers.h"
#include "core/storage/sqlite_key_value_store.h"
#include "core/tests/support/await_task.h"
#include "core/tests/support/event_loop.h"
#include "todo/app_router.h"
#include "todo/features/offline/prefs_cache_store.h"
#include "todo/features/offline/todo_sync.h"
#include "todo/features/offline/todo_sync_providers.h"
#include "todo/features/shell/recognise_dates_store.h"
#include "todo/outside_tasks.h"

namespace velmora {
namespace {

QStringList namesIn(const TodoSync& engine, const QString& listId) {
    QStringList names;
    for (const Task& task : engine.tasksFor(listId)) {
        names.append(task.name());
    }
    return names;
}

// "velmora_todo --add": tasks asked for from outside land in the list in view.
class OutsideTasksTest : public ::testing::Test {
protected:
    // The words of these tests are English, whatever the machine's language.
    OutsideTasksTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // The order matters: `outside` holds a reference to the container, so it goes first. The store
    // is then disposed and its last save awaited while the temporary folder, a member destroyed
    // after this body, still exists.
    ~OutsideTasksTest() override {
        QLocale::setDefault(machineLocale);
        outside.reset();
        container.reset();
        if (engine) {
            engine->dispose();
            awaitTask(engine->whenSaved());
        }
    }

    void startGuest() {
        engine = std::make_shared<TodoSync>(
            nullptr,
            std::make_shared<PrefsCacheStore>(
                SqliteKeyValueStore::open(folder.filePath(QStringLiteral("prefs.sqlite")))),
            std::chrono::seconds(20), QString::fromLatin1(TodoSync::guestUser));
        // The provider may already have given out the null store, so it has to be evaluated again.
        // This comes before start(), so that OutsideTasks can follow the new store while it loads.
        container->invalidate(todoSyncProvider);
        awaitTask(engine->start());
    }

    // Members are initialised before the constructor body changes the default, so this holds the
    // machine's own locale for the destructor to restore.
    QLocale machineLocale;
    QTemporaryDir folder;
    std::shared_ptr<TodoSync> engine;
    std::shared_ptr<TaskRequests> requests = std::make_shared<TaskRequests>();
    std::unique_ptr<ProviderContainer> container =
        std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{
            tokenStoreProvider.overrideWithValue(std::make_shared<MemoryTokenStore>()),
            apiBaseUrlProvider.overrideWithValue(QStringLiteral("http://127.0.0.1:1/api")),
            todoSyncProvider.overrideWith([this](Ref&) { return engine; })});
    // Declared last because members are initialised in order, and this one uses both the container
    // and the requests.
    std::unique_ptr<OutsideTasks> outside = std::make_unique<OutsideTasks>(*container, requests);
};

TEST_F(OutsideTasksTest, RequestsWaitForTheListsThenLandInTheListInView) {
    // No store exists yet, so this line can only be queued.
    requests->request(QStringLiteral("Call Ann"));
    startGuest();
    ASSERT_TRUE(waitUntil([&] { return !namesIn(*engine, QStringLiteral("local")).isEmpty(); }));
    EXPECT_EQ(namesIn(*engine, QStringLiteral("local")), QStringList{QStringLiteral("Call Ann")});

    // A signed-out user would be redirected from a list page to the login page, so the guest
    // session has to come before the navigation.
    container->notifier(authProvider).continueAsGuest();
    container->read(routerProvider)->go(QStringLiteral("/lists/local"));
    requests->request(QStringLiteral("Buy milk"));
    // No waiting is needed here: with the store loaded, the request is added before request()
    // returns.
    EXPECT_EQ(namesIn(*engine, QStringLiteral("local")).size(), 2);
    EXPECT_TRUE(namesIn(*engine, QStringLiteral("local")).contains(QStringLiteral("Buy milk")));

    requests->request(QStringLiteral("Water the plants tomorrow"));
    const QDate tomorrow = QDate::currentDate().addDays(1);
    bool found = false;
    for (const Task& task : engine->tasksFor(QStringLiteral("local"))) {
        if (task.name() == QStringLiteral("Water the plants")) {
            found = true;
            ASSERT_TRUE(task.due().has_value());
            // The due time is in milliseconds since the epoch; only its local date is compared, so
            // the hour does not matter.
            EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(*task.due()).date(), tomorrow);
        }
    }
    EXPECT_TRUE(found);
}

// With dates not recognised, the editor keeps the name as typed, and so does "--add".
TEST_F(OutsideTasksTest, TheTextStaysTheNameWhileDatesAreNotRecognised) {
    startGuest();
    // The setting is read when the waiting lines are added, so it has to be switched off before
    // the request.
    container->notifier(recogniseDatesProvider).choose(false);
    requests->request(QStringLiteral("Water the plants tomorrow"));
    ASSERT_TRUE(waitUntil([&] { return !namesIn(*engine, QStringLiteral("local")).isEmpty(); }));
    const QList<Task> tasks = engine->tasksFor(QStringLiteral("local"));
    ASSERT_EQ(tasks.size(), 1);
    EXPECT_EQ(tasks.first().name(), QStringLiteral("Water the plants tomorrow"));
    EXPECT_FALSE(tasks.first().due().has_value());
}

}  // namespace
}  // namespace velmora
