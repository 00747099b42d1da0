#include "host/services/sqlite_preferences_service.h"

#include "core/storage/sqlite_key_value_store.h"

namespace velmora {

SqlitePreferencesService::SqlitePreferencesService(QString path) : _path(std::move(path)) {}

QCoro::Task<std::shared_ptr<KeyValueStore>> SqlitePreferencesService::open() {
    if (!_store) {
        _store = SqliteKeyValueStore::open(_path);
    }
    co_return _store;
}

}  // namespace velmora
