// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/services/sqlite_preferences_service.h"

#include "core/storage/sqlite_key_value_store.h"

namespace velmora {

SqlitePreferencesService::SqlitePreferencesService(QString path) : _path(std::move(path)) {}

QCoro::Task<std::shared_ptr<KeyValueStore>> SqlitePreferencesService::open() {
    if (!_store) {
        _store = SqliteKeyValueStore::open(_path);
    }
    // A copy: co_return of a member would move it out of the service.
    std::shared_ptr<KeyValueStore> shared = _store;
    co_return shared;
}

}  // namespace velmora
