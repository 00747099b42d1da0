// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

#include "todo/features/offline/cache_snapshot.h"

namespace velmora {

/// Where the engine keeps its snapshots, one per user and one for the guest ("guest").
///
/// The operations of one store take effect in the order they were called, whoever called them:
/// a snapshot written by a closing engine is what the next engine reads.
class CacheStore {
public:
    static constexpr const char* guestUser = "guest";

    virtual ~CacheStore() = default;

    /// The snapshot stored for `user`, or none. A stored snapshot that cannot be read is moved
    /// aside (not deleted) and reads as none. Throws StorageException when the device cannot be
    /// read at all.
    virtual QCoro::Task<std::optional<CacheSnapshot>> read(QString user) = 0;
    /// Stores the snapshot whole or not at all; throws StateError "The device did not save the
    /// data." when it was not saved.
    virtual QCoro::Task<void> write(QString user, CacheSnapshot snapshot) = 0;
    /// Removes the guest snapshot; throws StateError when the device did not remove it.
    virtual QCoro::Task<void> clear() = 0;
    /// When a sync run of `user` last reached the server and ended well (milliseconds since the
    /// epoch), or none.
    virtual QCoro::Task<std::optional<qint64>> readSyncedAt(QString user) = 0;
    /// Keeps that time without waiting; a failure is only logged.
    virtual void writeSyncedAt(QString user, qint64 at) = 0;
};

}  // namespace velmora
