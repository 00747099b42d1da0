// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <type_traits>

#include "todo/features/offline/shared_sequence.h"
#include "todo/features/offline/slot_index.h"

namespace velmora {

/// A map from keys (text unless told otherwise) to values that keeps insertion order: replacing a
/// value keeps its place, a removed key that comes back goes to the end. Its values are a
/// SharedSequence, so handing them out (`values`) is cheap. With `KeyOf`, a function object that
/// gives a value's key, the map keeps no key of its own per entry and a compact SlotIndex in place
/// of a QHash: every value must be inserted under its own key.
template <class V, class K = QString, class KeyOf = void>
class OrderedMap {
public:
    qsizetype size() const { return _values.size(); }
    bool isEmpty() const { return _values.isEmpty(); }
    bool contains(const K& key) const { return _slotOf(key).has_value(); }
    /// The value under `key`, or null; valid until the map changes.
    const V* find(const K& key) const {
        const auto slot = _slotOf(key);
        return slot ? &*_values._at(*slot) : nullptr;
    }
    void insert(const K& key, V value) {
        if constexpr (!kKeptKeys) {
            Q_ASSERT(KeyOf()(value) == key);
        }
        if (const auto slot = _slotOf(key)) {
            _values._replace(*slot, std::move(value));
            return;
        }
        _index.insert(key, _values._slotCount);
        if constexpr (kKeptKeys) {
            _keys.append(key);
        }
        _values.append(std::move(value));
    }
    bool remove(const K& key) {
        const auto slot = _takeSlot(key);
        if (!slot) {
            return false;
        }
        _values._erase(*slot);
        if constexpr (kKeptKeys) {
            _keys[*slot] = K();
        }
        _compactIfSparse();
        return true;
    }
    void clear() { *this = OrderedMap(); }
    /// Room for `size` entries without growing the index on the way.
    void reserve(qsizetype size) {
        _index.reserve(size);
        if constexpr (kKeptKeys) {
            _keys.reserve(size);
        }
    }
    /// A map of values that carry their own keys, built on the sequence itself rather than a
    /// copy of it: a later value of a key replaces the earlier one in its place, and a value for
    /// which `isRemoval` holds removes its key and is not kept.
    template <class IsRemoval>
    static OrderedMap adopting(SharedSequence<V> values, IsRemoval&& isRemoval) {
        static_assert(!kKeptKeys, "only values that carry their keys can be adopted");
        OrderedMap map;
        map._values = std::move(values);
        map._index.reserve(map._values.size());
        for (qsizetype slot = 0; slot < map._values._slotCount; ++slot) {
            if (map._values._at(slot)) {
                map._adoptSlot(slot, isRemoval(*map._values._at(slot)));
            }
        }
        map._compactIfSparse();
        return map;
    }
    /// The values in order; a cheap copy that later changes of the map do not reach.
    const SharedSequence<V>& values() const { return _values; }
    QList<K> keys() const {
        QList<K> keys;
        keys.reserve(size());
        forEach([&keys](const K& key, const V&) { keys.append(key); });
        return keys;
    }
    /// Calls `visit(key, value)` for every entry in order. The map must not change meanwhile.
    template <class Visit>
    void forEach(Visit&& visit) const {
        for (qsizetype slot = 0; slot < _values._slotCount; ++slot) {
            const auto& value = _values._at(slot);
            if (!value) {
                continue;
            }
            if constexpr (kKeptKeys) {
                visit(_keys.at(slot), *value);
            } else {
                visit(KeyOf()(*value), *value);
            }
        }
    }

private:
    static constexpr bool kKeptKeys = std::is_void_v<KeyOf>;
    struct NoKeys {};

    // The key of the value in a slot, for the SlotIndex to compare.
    K _keyAt(qsizetype slot) const { return KeyOf()(*_values._at(slot)); }

    std::optional<qsizetype> _slotOf(const K& key) const {
        if constexpr (kKeptKeys) {
            const auto found = _index.constFind(key);
            return found == _index.cend() ? std::nullopt : std::optional<qsizetype>(*found);
        } else {
            return _index.find(key, [this](qsizetype slot) { return _keyAt(slot); });
        }
    }

    std::optional<qsizetype> _takeSlot(const K& key) {
        if constexpr (kKeptKeys) {
            const auto found = _index.constFind(key);
            if (found == _index.cend()) {
                return std::nullopt;
            }
            const qsizetype slot = *found;
            _index.erase(found);
            return slot;
        } else {
            return _index.take(key, [this](qsizetype slot) { return _keyAt(slot); });
        }
    }

    // Indexes a slot of an adopted sequence, or settles it against an earlier slot of its key.
    void _adoptSlot(qsizetype slot, bool removal) {
        const K key = KeyOf()(*_values._at(slot));
        if (const auto earlier = removal ? _takeSlot(key) : _slotOf(key)) {
            if (removal) {
                _values._erase(*earlier);
            } else {
                V value = *_values._at(slot);
                _values._replace(*earlier, std::move(value));
            }
            _values._erase(slot);
        } else if (removal) {
            _values._erase(slot);
        } else {
            _index.insert(key, slot);
        }
    }

    // Removed slots are reclaimed once they outnumber the live ones.
    void _compactIfSparse() {
        const qsizetype holes = _values._slotCount - _values.size();
        if (holes > SharedSequence<V>::kChunkSize && holes > _values.size()) {
            _compact();
        }
    }

    void _compact() {
        OrderedMap compacted;
        forEach([&compacted](const K& key, const V& value) { compacted.insert(key, value); });
        *this = std::move(compacted);
    }

    SharedSequence<V> _values;
    // By slot; empty where an entry was removed. None when values carry their keys.
    [[no_unique_address]] std::conditional_t<kKeptKeys, QList<K>, NoKeys> _keys;
    std::conditional_t<kKeptKeys, QHash<K, qsizetype>, SlotIndex<K>> _index;
};

}  // namespace velmora
