// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QFuture>
#include <QString>
#include <functional>
#include <memory>

#include "todo/features/offline/cache_snapshot.h"
#include "todo/features/offline/cache_store.h"

namespace velmora {

/// Writes snapshots to the cache store in the background, as a queue: each write's outcome
/// settles only after every write queued before it, so waiting for the latest waits for all.
/// A failed write is logged and reported, and holds up none of the writes behind it.
class SnapshotWriter {
public:
    explicit SnapshotWriter(std::shared_ptr<CacheStore> store);

    /// Queues a write of `snapshot` under `user`; gives true once saved. `onFailure` is called
    /// when it was not saved, once the writes before it have settled.
    QFuture<bool> write(const QString& user, CacheSnapshot snapshot,
                        std::function<void()> onFailure = {});
    /// The latest queued write; a ready true before the first.
    const QFuture<bool>& latest() const { return _latest; }

    /// Waits for `write`; a write that never finished counts as not saved.
    static QCoro::Task<bool> saved(QFuture<bool> write);

private:
    std::shared_ptr<CacheStore> _store;
    QFuture<bool> _latest;
};

}  // namespace velmora
