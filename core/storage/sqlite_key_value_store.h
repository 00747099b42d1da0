// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <mutex>

#include "core/storage/key_value_store.h"

struct sqlite3;

namespace velmora {

/// The device preferences in one SQLite database (WAL, synchronous=FULL): every write is
/// atomic and durable, so a crash never leaves half a value.
class SqliteKeyValueStore : public KeyValueStore {
public:
    /// Opens (creating when needed) the database at `path`, readable by its owner only; throws
    /// StorageException on failure.
    /// A write waits up to `busyTimeoutMs` for another connection's lock before it fails.
    static std::unique_ptr<SqliteKeyValueStore> open(const QString& path, int busyTimeoutMs = 5000);
    ~SqliteKeyValueStore() override;

    std::optional<QString> getString(const QString& key) const override;
    std::optional<bool> getBool(const QString& key) const override;
    std::optional<QStringList> getStringList(const QString& key) const override;
    bool contains(const QString& key) const override;

    bool setString(const QString& key, const QString& value) override;
    bool setBool(const QString& key, bool value) override;
    bool setStringList(const QString& key, const QStringList& value) override;
    bool remove(const QString& key) override;

    std::optional<QByteArray> getUtf8(const QString& key) const override;
    bool setUtf8(const QString& key, QByteArrayView utf8) override;

    /// The default place of the device store: "preferences.sqlite" in the application data folder.
    static QString defaultPath();

private:
    enum class Kind { Text = 0, Boolean = 1, StringList = 2 };
    struct Row;

    explicit SqliteKeyValueStore(sqlite3* db);
    std::optional<Row> _read(const QString& key) const;
    std::optional<QByteArray> _readKind(const QString& key, Kind kind) const;
    bool _write(const QString& key, Kind kind, QByteArrayView value);

    mutable std::mutex _mutex;
    sqlite3* _db;
};

}  // namespace velmora
