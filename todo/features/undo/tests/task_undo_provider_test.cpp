// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/undo/task_undo_provider.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "auth/session/session_providers.h"
#include "core/providers/notifier_provider.h"
#include "core/storage/sqlite_key_value_store.h"
#include "core/tests/support/event_loop.h"
#include "todo/features/offline/prefs_cache_store.h"
#include "todo/features/offline/todo_sync_providers.h"

namespace velmora {
namespace {

// The sign-in state as the test sets it.
class SetAuth : public AuthController {
public:
    // Starting as a guest means the first read of the stack already finds a user.
    AuthState build() override { return AuthState::guest(); }
    void become(AuthState state) { setState(std::move(state)); }
};

// Both directions succeed at once without touching the engine, which is enough to give the stack
// something to count.
class ScriptedDone : public UndoStep {
public:
    ScriptedDone() : UndoStep(QStringLiteral("edit")) {}
    QCoro::Task<StepOutcome> undo(TodoSync&) override { co_return StepOutcome{}; }
    QCoro::Task<StepOutcome> redo(TodoSync&) override { co_return StepOutcome{}; }
};

TEST(TaskUndoProviderTest, OneStackPerEngineKeptAcrossReadsAndEmptiedOnSignOut) {
    // Declared before the container so that it is removed after it; the database file lies in this
    // folder.
    QTemporaryDir folder;
    ProviderContainer app({
        authProvider.overrideWith([] { return std::make_unique<SetAuth>(); }),
        cacheStoreProvider.overrideWithValue(std::make_shared<PrefsCacheStore>(
            SqliteKeyValueStore::open(folder.filePath(QStringLiteral("preferences.sqlite"))))),
    });
    // The cast holds because the override above makes the provider's notifier a SetAuth.
    auto& auth = static_cast<SetAuth&>(app.notifier(authProvider));

    // Held until the end of the test. While this pointer keeps the old stack alive, a new one
    // cannot get the same address, so the later check that the two differ means something.
    const std::shared_ptr<TaskUndoStack> first = app.read(taskUndoStackProvider);
    ASSERT_TRUE(first);
    first->push(std::make_unique<ScriptedDone>());
    // Every screen of every list reads the same stack while the user stays.
    EXPECT_EQ(app.read(taskUndoStackProvider), first);
    EXPECT_EQ(app.read(taskUndoStackProvider)->count(), 1);

    // Signing out leaves no stack to read, so the provider gives a null pointer.
    auth.become(AuthState::signedOut());
    EXPECT_FALSE(app.read(taskUndoStackProvider));

    auth.become(AuthState::guest());
    const std::shared_ptr<TaskUndoStack> again = app.read(taskUndoStackProvider);
    ASSERT_TRUE(again);
    // Coming back as the same guest must not bring back the earlier steps.
    EXPECT_NE(again, first);
    EXPECT_EQ(again->count(), 0);
    EXPECT_FALSE(again->canUndo());
    const std::shared_ptr<TodoSync> sync = app.read(todoSyncProvider);
    // Lets the engine finish loading before the container and the folder go away at the end of the
    // test.
    ASSERT_TRUE(waitUntil([&] { return sync->loaded(); }));
}

}  // namespace
}  // namespace velmora
