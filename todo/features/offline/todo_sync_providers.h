// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "core/providers/provider.h"
#include "todo/features/offline/cache_store.h"
#include "todo/features/offline/todo_sync.h"
#include "todo/features/todo_api/todo_repository.h"

namespace velmora {

/// "guest", the signed-in user's id, or none; changes only when that value changes.
extern const Provider<std::optional<QString>> currentUserIdProvider;
extern const Provider<std::shared_ptr<CacheStore>> cacheStoreProvider;
extern const Provider<std::chrono::microseconds> syncIntervalProvider;
extern const Provider<std::shared_ptr<TodoRepository>> todoRepositoryProvider;
/// The engine of the current user, started when built and disposed when the user changes.
extern const Provider<std::shared_ptr<TodoSync>> todoSyncProvider;

}  // namespace velmora
