// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/offline/todo_sync_providers.h"

#include "auth/session/session_providers.h"
#include "core/async/detach.h"
#include "core/platform/app_lifecycle.h"
#include "core/storage/preferences_store_provider.h"
#include "todo/features/offline/prefs_cache_store.h"
#include "todo/features/offline/sync_log.h"

namespace velmora {

const Provider<std::shared_ptr<CacheStore>> cacheStoreProvider(
    QStringLiteral("cacheStoreProvider"), [](Ref& ref) -> std::shared_ptr<CacheStore> {
        return std::make_shared<PrefsCacheStore>(ref.watch(preferencesStoreProvider));
    });

const Provider<std::optional<QString>> currentUserIdProvider(
    QStringLiteral("currentUserIdProvider"),
    [](Ref& ref) { return ref.watch(authProvider).userId(); });

const Provider<std::chrono::microseconds> syncIntervalProvider(
    QStringLiteral("syncIntervalProvider"),
    [](Ref&) { return std::chrono::microseconds(20'000'000); });

const Provider<std::shared_ptr<TodoRepository>> todoRepositoryProvider(
    QStringLiteral("todoRepositoryProvider"),
    [](Ref& ref) { return std::make_shared<TodoRepository>(ref.watch(apiClientProvider)); });

const Provider<std::shared_ptr<TodoSync>> todoSyncProvider(
    QStringLiteral("todoSyncProvider"), [](Ref& ref) -> std::shared_ptr<TodoSync> {
        const auto userId = ref.watch(currentUserIdProvider);
        // With nobody signed in there is no engine, so users of this provider must expect null.
        if (!userId) {
            return nullptr;
        }
        const bool guest = *userId == QLatin1String(TodoSync::guestUser);
        // Without a repository the engine's sync() only saves locally.
        auto repository = guest ? nullptr : ref.watch(todoRepositoryProvider);
        auto sync = std::make_shared<TodoSync>(repository, ref.watch(cacheStoreProvider),
                                               ref.watch(syncIntervalProvider), *userId);
        // The provider has to return at once, so the start runs on its own and an exception can
        // only be logged.
        detach(sync->start(), [](const std::exception& e) {
            qCWarning(lcSync) << "the store could not start:" << e.what();
        });
        QMetaObject::Connection lifecycle;
        if (!guest && ref.watch(syncIntervalProvider) > std::chrono::microseconds::zero()) {
            const auto app = ref.read(appLifecycleProvider);
            // The signal tells of later changes, so the present state is handed over first.
            sync->setActive(app->resumed());
            lifecycle =
                QObject::connect(app.get(), &AppLifecycle::resumedChanged, sync.get(),
                                 [sync = sync.get()](bool resumed) { sync->setActive(resumed); });
        }
        // For a guest the connection is still empty, and disconnecting it does nothing.
        ref.onDispose([sync, lifecycle] {
            QObject::disconnect(lifecycle);
            sync->dispose();
        });
        return sync;
    });

}  // namespace velmora
