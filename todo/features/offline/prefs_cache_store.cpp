// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/offline/prefs_cache_store.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include "core/base/errors.h"
#include "todo/features/offline/snapshot_text.h"
#include "todo/features/offline/sync_log.h"

namespace velmora {

namespace {

// Keeps a snapshot entry and a sync-time entry per user in a key-value store, with the storage
// work done on a one-thread pool. QCoro tasks start eagerly, so a call queues its job before it
// first suspends, and jobs run in call order. `_mutex` guards `_lastWrite` and the snapshot
// waiting inside it, which lets `write` swap in newer data until `_writeNow` takes it. Failures of
// snapshot jobs come back as plain results, from which the awaiting side throws.
struct ReadResult {
    std::optional<CacheSnapshot> snapshot;
    std::optional<QString> failure;
};

CacheSnapshot readText(const QByteArray& utf8) {
    return readSnapshotText(std::string_view(utf8.constData(), size_t(utf8.size())));
}

// A snapshot as the store holds it. Bytes that are not UTF-8 are read as the text of
// `getString` would have them (each bad sequence a replacement character), not discarded.
CacheSnapshot readStoredText(const QByteArray& utf8) {
    // Strict reading comes first; only a `FormatException` over invalid UTF-8 leads to the
    // repaired second try. Valid bytes would fail the same way again, so their exception goes on.
    try {
        return readText(utf8);
    } catch (const FormatException&) {
        if (utf8.isValidUtf8()) {
            throw;
        }
    }
    return readText(QString::fromUtf8(utf8).toUtf8());
}

// Copies an entry of any kind; false when there is none or the copy was not saved.
bool copyEntry(KeyValueStore& preferences, const QString& from, const QString& to) {
    try {
        const auto text = preferences.getString(from);
        return text && preferences.setString(to, *text);
    } catch (const TypeError&) {
    }
    try {
        const auto list = preferences.getStringList(from);
        return list && preferences.setStringList(to, *list);
    } catch (const TypeError&) {
    }
    const auto flag = preferences.getBool(from);
    return flag && preferences.setBool(to, *flag);
}

}  // namespace

struct PrefsCacheStore::PendingWrite {
    QString key;
    // Taken by the worker when the write starts; until then a newer snapshot may replace it.
    std::optional<CacheSnapshot> snapshot;
    QFuture<bool> done;
};

PrefsCacheStore::PrefsCacheStore(std::shared_ptr<KeyValueStore> preferences)
    : _preferences(std::move(preferences)) {
    // One thread gives the queue its order and lets `_lastEncodedSize` go without a lock.
    _worker.setMaxThreadCount(1);
}

PrefsCacheStore::~PrefsCacheStore() {
    _worker.waitForDone();
}

QString PrefsCacheStore::_key(const QString& user) {
    return QStringLiteral("velmora.todo.cache.v1.") + user;
}

QCoro::Task<std::optional<CacheSnapshot>> PrefsCacheStore::read(QString user) {
    const QString key = _key(user);
    QFuture<ReadResult> result;
    {
        // The lock ends before `co_await`: held across the suspension, it would block a queued
        // `_writeNow`, and this job waits behind that one.
        std::lock_guard lock(_mutex);
        // A later `write` must queue behind this read; replacing the snapshot of a write ahead of
        // it would let the read return data newer than its call.
        _lastWrite.reset();
        result = QtConcurrent::run(&_worker, [this, key] {
            try {
                return ReadResult{_readNow(key), std::nullopt};
            } catch (const std::exception& e) {
                return ReadResult{std::nullopt, QString::fromUtf8(e.what())};
            }
        });
    }
    ReadResult read = co_await result;
    if (read.failure) {
        throw StorageException(*read.failure);
    }
    co_return std::move(read.snapshot);
}

QCoro::Task<void> PrefsCacheStore::write(QString user, CacheSnapshot snapshot) {
    const QString key = _key(user);
    QFuture<bool> done;
    {
        std::lock_guard lock(_mutex);
        // Two quick writes for one user while the worker is busy: the second finds the first's
        // snapshot still there, replaces it and awaits the same future. Once the worker has taken
        // the snapshot, or for another key, a new job is needed.
        if (_lastWrite && _lastWrite->key == key && _lastWrite->snapshot) {
            _lastWrite->snapshot = std::move(snapshot);
            done = _lastWrite->done;
        } else {
            auto pending = std::make_shared<PendingWrite>(key, std::move(snapshot));
            // `_writeNow` locks `_mutex` first, so even a job that starts at once waits until
            // `done` and `_lastWrite` are set.
            pending->done =
                QtConcurrent::run(&_worker, [this, pending] { return _writeNow(pending); });
            _lastWrite = pending;
            done = pending->done;
        }
    }
    if (!co_await done) {
        throw StateError(QStringLiteral("The device did not save the data."));
    }
}

QCoro::Task<void> PrefsCacheStore::clear() {
    QFuture<bool> done;
    {
        std::lock_guard lock(_mutex);
        // Otherwise a later guest write could slip into a job ahead of the removal and be deleted
        // by it.
        _lastWrite.reset();
        done = QtConcurrent::run(&_worker, [this] {
            try {
                return _preferences->remove(_key(QString::fromLatin1(guestUser)));
            } catch (const std::exception& e) {
                qCWarning(lcSync) << "Could not remove the guest snapshot:" << e.what();
                return false;
            }
        });
    }
    if (!co_await done) {
        throw StateError(QStringLiteral("The device did not remove the guest data."));
    }
}

QString PrefsCacheStore::_syncedKey(const QString& user) {
    return QStringLiteral("velmora.todo.synced.") + user;
}

// On the worker too, so a time written by a closing engine is what the next one reads. Neither
// touches `_lastWrite`: a snapshot write may still take a newer snapshot around them.
QCoro::Task<std::optional<qint64>> PrefsCacheStore::readSyncedAt(QString user) {
    const QString key = _syncedKey(user);
    const QFuture<std::optional<qint64>> result =
        QtConcurrent::run(&_worker, [this, key]() -> std::optional<qint64> {
            try {
                bool ok = false;
                // A missing entry and text such as "12x" both leave `ok` false and read as no
                // time.
                const qint64 at = _preferences->getString(key).value_or(QString()).toLongLong(&ok);
                return ok ? std::optional<qint64>(at) : std::nullopt;
            } catch (const std::exception& e) {
                qCWarning(lcSync).noquote() << "Could not read" << key << "-" << e.what();
                return std::nullopt;
            }
        });
    co_return co_await result;
}

void PrefsCacheStore::writeSyncedAt(QString user, qint64 at) {
    const QString key = _syncedKey(user);
    _worker.start([this, key, at] {
        if (!_preferences->setString(key, QString::number(at))) {
            qCWarning(lcSync).noquote() << "The device did not save" << key;
        }
    });
}

std::optional<CacheSnapshot> PrefsCacheStore::_readNow(const QString& key) {
    std::optional<QByteArray> utf8;
    try {
        // Only an entry of the wrong kind is moved aside here; other storage exceptions pass to
        // the job in `read` and leave the entry in place.
        utf8 = _preferences->getUtf8(key);
    } catch (const TypeError& e) {
        _moveAside(key, e.message());
        return std::nullopt;
    }
    if (!utf8) {
        return std::nullopt;
    }
    try {
        return readStoredText(*utf8);
    } catch (const std::exception& e) {
        _moveAside(key, QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

// Keeps a snapshot that cannot be read, with its unsent changes, for recovery, and stops the
// engine from stumbling over it on every start.
void PrefsCacheStore::_moveAside(const QString& key, const QString& reason) {
    const QString aside = key + QStringLiteral(".damaged");
    // The original is removed only after its copy was saved, so a failed copy does not cost the
    // data.
    if (copyEntry(*_preferences, key, aside) && _preferences->remove(key)) {
        qCWarning(lcSync).noquote()
            << "Unreadable snapshot" << key << "moved to" << aside << "-" << reason;
    } else {
        qCWarning(lcSync).noquote() << "Unreadable snapshot" << key
                                    << "could not be moved aside and stays in place -" << reason;
    }
}

bool PrefsCacheStore::_writeNow(const std::shared_ptr<PendingWrite>& write) {
    CacheSnapshot snapshot;
    {
        std::lock_guard lock(_mutex);
        snapshot = std::move(*write->snapshot);
        // Moving out of an optional leaves it engaged; without the reset, `write` would put newer
        // data into a job that has already taken its snapshot, and that data would be lost.
        write->snapshot.reset();
        // A later call may have put its own write here, which must stay open for replacement.
        if (_lastWrite == write) {
            _lastWrite.reset();
        }
    }
    try {
        // Only this worker thread encodes.
        std::string encoded;
        // An eighth more leaves room for growth: after 8000 bytes, 9000 are reserved.
        encoded.reserve(_lastEncodedSize + _lastEncodedSize / 8);
        appendSnapshotText(encoded, snapshot);
        _lastEncodedSize = encoded.size();
        if (_preferences->setUtf8(write->key,
                                  QByteArrayView(encoded.data(), qsizetype(encoded.size())))) {
            return true;
        }
        qCWarning(lcSync).noquote() << "The device did not save" << write->key;
    } catch (const std::exception& e) {
        qCWarning(lcSync).noquote() << "Could not save" << write->key << "-" << e.what();
    }
    return false;
}

}  // namespace velmora
