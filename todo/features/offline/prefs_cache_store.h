// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QThreadPool>
#include <memory>
#include <mutex>
#include <string>

#include "core/storage/key_value_store.h"
#include "todo/features/offline/cache_store.h"

namespace velmora {

/// The cache store over the device's key-value preferences: one text entry per user,
/// "velmora.todo.cache.v1." + user id, holding the snapshot as JSON, and one with the time of
/// the user's last good sync run, "velmora.todo.synced." + user id.
///
/// Encoding, decoding and storage run on one background thread, strictly one after another in
/// the order of the calls, so a large snapshot never stalls the window. A write queued right
/// behind a write of the same user that has not started yet takes its place: only the latest
/// state is encoded and stored, and both callers learn the outcome.
class PrefsCacheStore : public CacheStore {
public:
    explicit PrefsCacheStore(std::shared_ptr<KeyValueStore> preferences);
    /// Waits for the queued operations.
    ~PrefsCacheStore() override;

    QCoro::Task<std::optional<CacheSnapshot>> read(QString user) override;
    QCoro::Task<void> write(QString user, CacheSnapshot snapshot) override;
    QCoro::Task<void> clear() override;
    QCoro::Task<std::optional<qint64>> readSyncedAt(QString user) override;
    void writeSyncedAt(QString user, qint64 at) override;

private:
    struct PendingWrite;

    static QString _key(const QString& user);
    static QString _syncedKey(const QString& user);
    std::optional<CacheSnapshot> _readNow(const QString& key);
    void _moveAside(const QString& key, const QString& reason);
    bool _writeNow(const std::shared_ptr<PendingWrite>& write);

    std::shared_ptr<KeyValueStore> _preferences;
    std::mutex _mutex;
    // The last operation queued when it is a write that may still take a newer snapshot.
    std::shared_ptr<PendingWrite> _lastWrite;
    // The size of the latest write's text: the next one is encoded into room of that size, with
    // no copies on the way, and the text is not held between writes.
    std::size_t _lastEncodedSize = 0;
    QThreadPool _worker;
};

}  // namespace velmora
