// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <initializer_list>
#include <iterator>
#include <optional>

namespace velmora {

template <class V, class K, class KeyOf>
class OrderedMap;

/// An ordered sequence of values kept in chunks that copies share: a copy costs next to nothing
/// and stays unchanged, and changing the original afterwards copies only the chunk it touches.
/// This is how the engine hands its state to a snapshot write on another thread without
/// copying every task. Copies may be read on other threads (the chunks are implicitly shared).
template <class V>
class SharedSequence {
public:
    SharedSequence() = default;
    SharedSequence(std::initializer_list<V> values) {
        for (const V& value : values) {
            append(value);
        }
    }
    explicit SharedSequence(const QList<V>& values) {
        for (const V& value : values) {
            append(value);
        }
    }

    qsizetype size() const { return _count; }
    bool isEmpty() const { return _count == 0; }

    void append(V value) {
        if (_slotCount % kChunkSize == 0) {
            _chunks.append(QList<Slot>());
            _chunks.last().reserve(kChunkSize);
        }
        _chunks.last().append(Slot(std::move(value)));
        ++_slotCount;
        ++_count;
    }

    QList<V> toList() const {
        QList<V> list;
        list.reserve(_count);
        for (const V& value : *this) {
            list.append(value);
        }
        return list;
    }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = V;
        using difference_type = qsizetype;
        using pointer = const V*;
        using reference = const V&;

        const_iterator() = default;
        reference operator*() const { return *_owner->_at(_slot); }
        pointer operator->() const { return &*_owner->_at(_slot); }
        const_iterator& operator++() {
            ++_slot;
            _skipEmpty();
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const const_iterator& other) const { return _slot == other._slot; }

    private:
        friend class SharedSequence;
        const_iterator(const SharedSequence* owner, qsizetype slot) : _owner(owner), _slot(slot) {
            _skipEmpty();
        }
        void _skipEmpty() {
            while (_slot < _owner->_slotCount && !_owner->_at(_slot)) {
                ++_slot;
            }
        }

        const SharedSequence* _owner = nullptr;
        qsizetype _slot = 0;
    };

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, _slotCount); }

private:
    template <class, class, class>
    friend class OrderedMap;
    using Slot = std::optional<V>;
    static constexpr qsizetype kChunkSize = 256;

    // Const access never detaches a shared chunk.
    const Slot& _at(qsizetype slot) const {
        return _chunks.at(slot / kChunkSize).at(slot % kChunkSize);
    }
    // Detaches only the chunk that holds the slot (and the small list of chunks).
    void _replace(qsizetype slot, V value) {
        _chunks[slot / kChunkSize][slot % kChunkSize] = std::move(value);
    }
    void _erase(qsizetype slot) {
        _chunks[slot / kChunkSize][slot % kChunkSize].reset();
        --_count;
    }

    QList<QList<Slot>> _chunks;
    qsizetype _slotCount = 0;
    qsizetype _count = 0;
};

}  // namespace velmora
