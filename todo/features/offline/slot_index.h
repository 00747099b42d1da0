// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHashFunctions>
#include <QtGlobal>
#include <cstdint>
#include <optional>
#include <vector>

namespace velmora {

/// The index of a map whose values carry their own keys: from a key to the slot of its value.
/// One 8-byte bucket per entry's place (the slot and the low half of the key's hash) in an open
/// table with linear probing, where a QHash holds a key and a slot in a node of its own, several
/// times the size. Keys are compared only when their hashes agree, through `keyAt(slot)`, which
/// gives the key of the value in a slot.
template <class K>
class SlotIndex {
public:
    qsizetype size() const { return _size; }

    /// The slot of `key`, or none.
    template <class KeyAt>
    std::optional<qsizetype> find(const K& key, KeyAt&& keyAt) const {
        const auto bucket = _bucketOf(key, keyAt);
        return bucket ? std::optional<qsizetype>(_buckets[*bucket].slot - 1) : std::nullopt;
    }

    /// Adds a key that is not in the index yet.
    void insert(const K& key, qsizetype slot) {
        Q_ASSERT(slot >= 0 && slot < qsizetype(UINT32_MAX));
        if ((_size + 1) * kMaxLoadDenominator > qsizetype(_buckets.size()) * kMaxLoadNumerator) {
            _rehash(qMax<qsizetype>(kMinBuckets, qsizetype(_buckets.size()) * 2));
        }
        _place(Bucket{quint32(slot + 1), _hashOf(key)});
        ++_size;
    }

    /// Takes `key` out; gives its slot, or none when it was not there.
    template <class KeyAt>
    std::optional<qsizetype> take(const K& key, KeyAt&& keyAt) {
        const auto bucket = _bucketOf(key, keyAt);
        if (!bucket) {
            return std::nullopt;
        }
        const qsizetype slot = _buckets[*bucket].slot - 1;
        _eraseAt(*bucket);
        --_size;
        return slot;
    }

    /// Room for `size` entries without growing on the way.
    void reserve(qsizetype size) {
        qsizetype buckets = kMinBuckets;
        while (size * kMaxLoadDenominator > buckets * kMaxLoadNumerator) {
            buckets *= 2;
        }
        if (buckets > qsizetype(_buckets.size())) {
            _rehash(buckets);
        }
    }

private:
    struct Bucket {
        quint32 slot = 0;  // the slot plus one; zero for an empty bucket
        quint32 hash = 0;
    };
    // A fuller table than QHash's: probing runs over adjacent buckets, and the hash halves
    // spare nearly every comparison of keys.
    static constexpr qsizetype kMaxLoadNumerator = 4;
    static constexpr qsizetype kMaxLoadDenominator = 5;
    static constexpr qsizetype kMinBuckets = 16;

    static quint32 _hashOf(const K& key) { return quint32(qHash(key, QHashSeed::globalSeed())); }

    qsizetype _mask() const { return qsizetype(_buckets.size()) - 1; }

    template <class KeyAt>
    std::optional<qsizetype> _bucketOf(const K& key, KeyAt& keyAt) const {
        if (_size == 0) {
            return std::nullopt;
        }
        const quint32 hash = _hashOf(key);
        for (qsizetype at = hash & _mask();; at = (at + 1) & _mask()) {
            const Bucket& bucket = _buckets[at];
            if (bucket.slot == 0) {
                return std::nullopt;
            }
            if (bucket.hash == hash && keyAt(qsizetype(bucket.slot) - 1) == key) {
                return at;
            }
        }
    }

    void _place(Bucket entry) {
        qsizetype at = entry.hash & _mask();
        while (_buckets[at].slot != 0) {
            at = (at + 1) & _mask();
        }
        _buckets[at] = entry;
    }

    // Backward-shift deletion: the entries after the hole that may move into it do, so that no
    // probe stops early and no tombstones pile up.
    void _eraseAt(qsizetype hole) {
        for (qsizetype at = (hole + 1) & _mask(); _buckets[at].slot != 0; at = (at + 1) & _mask()) {
            const qsizetype home = _buckets[at].hash & _mask();
            const qsizetype fromHome = (at - home) & _mask();
            const qsizetype fromHole = (at - hole) & _mask();
            if (fromHome >= fromHole) {
                _buckets[hole] = _buckets[at];
                hole = at;
            }
        }
        _buckets[hole] = Bucket();
    }

    void _rehash(qsizetype buckets) {
        std::vector<Bucket> old(static_cast<std::size_t>(buckets));
        old.swap(_buckets);
        for (const Bucket& entry : old) {
            if (entry.slot != 0) {
                _place(entry);
            }
        }
    }

    std::vector<Bucket> _buckets;
    qsizetype _size = 0;
};

}  // namespace velmora
