// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSemaphore>
#include <atomic>
#include <memory>
#include <mutex>

#include "core/storage/key_value_store.h"

namespace velmora {

/// The device store with one write made to fail: the N-th text write from the moment it is
/// armed reports that it did not save (and changes nothing). One read can also be held back
/// until the test lets it go. Everything else goes to the real store underneath.
class FailingKeyValueStore : public KeyValueStore {
public:
    explicit FailingKeyValueStore(std::shared_ptr<KeyValueStore> store)
        : _store(std::move(store)) {}

    /// The `n`-th text write from now fails (1 = the next one).
    void failWrite(int n) { _failIn = n; }

    /// The next text read of `key` waits (on the reading thread) until `release`.
    void holdRead(const QString& key) {
        std::lock_guard lock(_mutex);
        _held = key;
    }
    /// A held read is waiting.
    bool holding() const { return _holding; }
    void release() { _gate.release(); }

    std::optional<QString> getString(const QString& key) const override {
        bool hold = false;
        {
            std::lock_guard lock(_mutex);
            hold = !_held.isEmpty() && key == _held;
            if (hold) {
                _held.clear();
            }
        }
        if (hold) {
            _holding = true;
            _gate.acquire();
            _holding = false;
        }
        return _store->getString(key);
    }
    std::optional<bool> getBool(const QString& key) const override { return _store->getBool(key); }
    std::optional<QStringList> getStringList(const QString& key) const override {
        return _store->getStringList(key);
    }
    bool contains(const QString& key) const override { return _store->contains(key); }

    bool setString(const QString& key, const QString& value) override {
        if (_failIn > 0 && --_failIn == 0) {
            return false;
        }
        return _store->setString(key, value);
    }
    bool setBool(const QString& key, bool value) override { return _store->setBool(key, value); }
    bool setStringList(const QString& key, const QStringList& value) override {
        return _store->setStringList(key, value);
    }
    bool remove(const QString& key) override { return _store->remove(key); }

private:
    std::shared_ptr<KeyValueStore> _store;
    std::atomic<int> _failIn = 0;
    mutable std::mutex _mutex;
    mutable QString _held;
    mutable std::atomic<bool> _holding = false;
    mutable QSemaphore _gate;
};

}  // namespace velmora
