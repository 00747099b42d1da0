// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/offline/snapshot_writer.h"

#include <QCoroFuture>

#include "core/async/detach.h"
#include "core/async/run_end.h"
#include "todo/features/offline/sync_log.h"

namespace velmora {

namespace {

// Settles `done` with the outcome of `write` once `previous` has settled. Needs nothing of the
// writer, which may be gone by then.
QCoro::Task<void> settleInTurn(QCoro::Task<void> write, QFuture<bool> previous, RunEnd<bool> done,
                               std::function<void()> onFailure) {
    bool saved = true;
    try {
        co_await std::move(write);
    } catch (const std::exception& e) {
        saved = false;
        qCWarning(lcSync) << "Snapshot not saved:" << e.what();
    }
    co_await QFuture<void>(previous);
    if (!saved && onFailure) {
        onFailure();
    }
    done.finish(saved);
}

}  // namespace

SnapshotWriter::SnapshotWriter(std::shared_ptr<CacheStore> store)
    : _store(std::move(store)), _latest(QtFuture::makeReadyFuture(true)) {}

QFuture<bool> SnapshotWriter::write(const QString& user, CacheSnapshot snapshot,
                                    std::function<void()> onFailure) {
    const RunEnd<bool> done;
    const QFuture<bool> previous = _latest;
    _latest = done.future();
    // The store takes the write in call order now; the outcomes settle in the same order.
    detach(settleInTurn(_store->write(user, std::move(snapshot)), previous, done,
                        std::move(onFailure)));
    return _latest;
}

QCoro::Task<bool> SnapshotWriter::saved(QFuture<bool> write) {
    co_await QFuture<void>(write);
    co_return !write.isCanceled() && write.resultCount() > 0 && write.result();
}

}  // namespace velmora
