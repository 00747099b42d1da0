#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "todo/features/offline/shared_sequence.h"

namespace velmora {

/// A map from keys (text unless told otherwise) to values that keeps insertion order: replacing a
/// value keeps its place, a removed key that comes back goes to the end. Its values are a
/// SharedSequence, so handing them out (`values`) is cheap.
template <class V, class K = QString>
class OrderedMap {
public:
    qsizetype size() const { return _values.size(); }
    bool isEmpty() const { return _values.isEmpty(); }
    bool contains(const K& key) const { return _index.contains(key); }

    /// The value under `key`, or null; valid until the map changes.
    const V* find(const K& key) const {
        const auto found = _index.constFind(key);
        return found == _index.cend() ? nullptr : &*_values._at(*found);
    }

    void insert(const K& key, V value) {
        const auto found = _index.constFind(key);
        if (found != _index.cend()) {
            _values._replace(*found, std::move(value));
            return;
        }
        _index.insert(key, _keys.size());
        _keys.append(key);
        _values.append(std::move(value));
    }

    bool remove(const K& key) {
        const auto found = _index.constFind(key);
        if (found == _index.cend()) {
            return false;
        }
        const qsizetype slot = *found;
        _index.erase(found);
        _values._erase(slot);
        _keys[slot] = K();
        // Removed slots are reclaimed once they outnumber the live ones.
        const qsizetype holes = _keys.size() - _values.size();
        if (holes > SharedSequence<V>::kChunkSize && holes > _values.size()) {
            _compact();
        }
        return true;
    }

    void clear() { *this = OrderedMap(); }

    /// Room for `size` entries without growing the index on the way.
    void reserve(qsizetype size) {
        _index.reserve(size);
        _keys.reserve(size);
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
        for (qsizetype slot = 0; slot < _keys.size(); ++slot) {
            const auto& value = _values._at(slot);
            if (value) {
                visit(_keys.at(slot), *value);
            }
        }
    }

private:
    void _compact() {
        OrderedMap compacted;
        forEach([&compacted](const K& key, const V& value) { compacted.insert(key, value); });
        *this = std::move(compacted);
    }

    SharedSequence<V> _values;
    QList<K> _keys;  // by slot; empty where an entry was removed
    QHash<K, qsizetype> _index;
};

}  // namespace velmora
