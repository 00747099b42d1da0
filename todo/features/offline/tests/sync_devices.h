// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <memory>

#include "core/api/api_client.h"
#include "core/api/token_store.h"
#include "core/storage/sqlite_key_value_store.h"
#include "core/tests/support/await_task.h"
#include "core/tests/support/manual_timer.h"
#include "core/tests/support/reference_server.h"
#include "todo/features/offline/prefs_cache_store.h"
#include "todo/features/offline/todo_sync.h"
#include "todo/features/todo_api/todo_repository.h"

namespace velmora::testing {

/// One device: its own preferences database, and the engine of whoever uses it now.
struct Device {
    QTemporaryDir folder;
    std::shared_ptr<PrefsCacheStore> store;
    std::shared_ptr<ManualTimer::State> timer = std::make_shared<ManualTimer::State>();
    std::unique_ptr<TodoSync> engine;
    // Fixed while set, so tests can make two devices choose the same task ids.
    std::optional<QDateTime> now;

    Device() {
        store = std::make_shared<PrefsCacheStore>(
            SqliteKeyValueStore::open(folder.filePath(QStringLiteral("preferences.sqlite"))));
    }

    /// Opens the engine of `userId`, talking to `baseUrl` with `token`; the guest's has none.
    /// Waits for the start (and so for its first run).
    TodoSync& open(const QString& userId, const QString& baseUrl = {}, const QString& token = {},
                   std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        build(userId, baseUrl, token, limit);
        awaitTask(engine->start());
        return *engine;
    }

    /// `open` without the start, for tests that start the engine themselves.
    TodoSync& build(const QString& userId, const QString& baseUrl = {}, const QString& token = {},
                    std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        close();
        std::shared_ptr<TodoRepository> repository;
        if (!baseUrl.isEmpty()) {
            repository = std::make_shared<TodoRepository>(
                std::make_shared<ApiClient>(baseUrl, std::make_shared<MemoryTokenStore>(token)),
                limit);
        }
        engine = std::make_unique<TodoSync>(
            repository, store, std::chrono::seconds(20), userId,
            [this] { return now.value_or(QDateTime::currentDateTime()); }, TodoSync::RandomByte(),
            std::make_unique<ManualTimer>(timer));
        return *engine;
    }

    /// Closes the engine and waits until its last writes are on the device.
    void close() {
        if (!engine) {
            return;
        }
        engine->dispose();
        awaitTask(engine->whenSaved());
        engine.reset();
    }

    ~Device() { close(); }
};

/// Names of the live tasks of a list, in the engine's order.
inline QStringList namesIn(const TodoSync& engine, const QString& listId) {
    QStringList names;
    for (const Task& task : engine.tasksFor(listId)) {
        names.append(task.name());
    }
    return names;
}

/// Syncs every engine in turn until none has anything pending, then once more so that each has
/// pulled the others' last changes.
inline void syncAll(const QList<TodoSync*>& engines, int rounds = 8) {
    for (int round = 0; round < rounds; ++round) {
        bool quiet = true;
        for (TodoSync* engine : engines) {
            awaitTask(engine->sync());
            quiet = quiet && engine->pendingCount() == 0;
        }
        if (quiet) {
            for (TodoSync* engine : engines) {
                awaitTask(engine->sync());
            }
            return;
        }
    }
    QStringList states;
    for (TodoSync* engine : engines) {
        states.append(QStringLiteral("%1 pending, offline %2, %3")
                          .arg(engine->pendingCount())
                          .arg(engine->offline())
                          .arg(engine->loadError().value_or(engine->notice().value_or("-"))));
    }
    ADD_FAILURE() << "changes were still pending after " << rounds
                  << " rounds: " << states.join("; ").toStdString();
}

}  // namespace velmora::testing
