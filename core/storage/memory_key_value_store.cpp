// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/storage/memory_key_value_store.h"

#include "core/base/errors.h"

namespace velmora {

// Keeps each preference as a QVariant in a hash, with one mutex around every access. The typed
// getters share `_get`, which checks the stored kind, and the typed setters share `_set`, so both
// sides agree on what a kind is. Values are copied out while the lock is held.
std::optional<QVariant> MemoryKeyValueStore::_get(const QString& key, QMetaType::Type kind) const {
    std::lock_guard lock(_mutex);
    const auto it = _values.constFind(key);
    if (it == _values.constEnd()) {
        return std::nullopt;
    }
    // Types must be equal; QVariant's own conversions are not used. A stored boolean read through
    // `getString` throws instead of giving "true".
    if (it->typeId() != kind) {
        throw TypeError(QStringLiteral("Preference \"%1\" holds another kind of value").arg(key));
    }
    return *it;
}

// An existing value is replaced together with its kind: after `setString` and then `setBool` on
// one key, `getString` throws. Memory has nothing to fail on saving, so the result is true.
bool MemoryKeyValueStore::_set(const QString& key, QVariant value) {
    std::lock_guard lock(_mutex);
    _values.insert(key, std::move(value));
    return true;
}

std::optional<QString> MemoryKeyValueStore::getString(const QString& key) const {
    const auto v = _get(key, QMetaType::QString);
    return v ? std::optional(v->toString()) : std::nullopt;
}

std::optional<bool> MemoryKeyValueStore::getBool(const QString& key) const {
    const auto v = _get(key, QMetaType::Bool);
    return v ? std::optional(v->toBool()) : std::nullopt;
}

std::optional<QStringList> MemoryKeyValueStore::getStringList(const QString& key) const {
    const auto v = _get(key, QMetaType::QStringList);
    return v ? std::optional(v->toStringList()) : std::nullopt;
}

bool MemoryKeyValueStore::contains(const QString& key) const {
    std::lock_guard lock(_mutex);
    return _values.contains(key);
}

bool MemoryKeyValueStore::setString(const QString& key, const QString& value) {
    return _set(key, value);
}

bool MemoryKeyValueStore::setBool(const QString& key, bool value) {
    return _set(key, value);
}

bool MemoryKeyValueStore::setStringList(const QString& key, const QStringList& value) {
    return _set(key, value);
}

// Removing an absent key also counts as success.
bool MemoryKeyValueStore::remove(const QString& key) {
    std::lock_guard lock(_mutex);
    _values.remove(key);
    return true;
}

}  // namespace velmora
