// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/storage/sqlite_key_value_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/base/errors.h"
#include "core/base/json.h"
#include "core/core_log.h"

namespace velmora {

namespace {

// Finalizes a statement on every path out of a call.
struct Statement {
    // Stores preferences in one SQLite table whose rows hold a key, a kind and the value's bytes.
    // `open` makes the files private, opens the connection, prepares the table and hands the
    // connection to the store, which closes it at the end. Getters go through `_readKind` and
    // `_read`, setters through `_write`, and each call prepares its own statement. `_mutex` covers
    // a whole call, so an error message read after a failure belongs to that call.
    sqlite3_stmt* stmt = nullptr;
    // Finalizing null does nothing, so a failed prepare needs no special case.
    ~Statement() { sqlite3_finalize(stmt); }
};

// SQLite keeps only the message of the latest call on the connection. Read it before any other
// call and before closing; the QString is a copy that outlives both.
QString lastError(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Callers pass temporaries like `key.toUtf8()`, gone once this returns, so SQLITE_TRANSIENT makes
// SQLite take its own copy. Parameter indexes start at 1.
void bindText(sqlite3_stmt* stmt, int index, const QByteArray& utf8) {
    sqlite3_bind_text(stmt, index, utf8.constData(), static_cast<int>(utf8.size()),
                      SQLITE_TRANSIENT);
}

// JSON keeps the order and lets items hold commas, quotes or line breaks without a separator of
// our own.
QByteArray encodeList(const QStringList& list) {
    Json array = Json::array();
    for (const QString& item : list) {
        array.push_back(toStdString(item));
    }
    return dumpJson(array);
}

// Text that does not parse, or parses to something other than an array, is a TypeError. Items that
// are not strings are skipped: an array of "a", 1 and "b" gives "a" and "b".
QStringList decodeList(const QString& key, const QByteArray& text) {
    Json array;
    try {
        array = parseJson(text);
    } catch (const FormatException&) {
        throw TypeError(QStringLiteral("Preference \"%1\" is not a readable list").arg(key));
    }
    if (!array.is_array()) {
        throw TypeError(QStringLiteral("Preference \"%1\" is not a readable list").arg(key));
    }
    QStringList list;
    for (const Json& item : array) {
        if (item.is_string()) {
            list.append(toQString(item.get<std::string>()));
        }
    }
    return list;
}

// Creates the file when it is missing and leaves it readable and writable by its owner only.
bool makePrivate(const QByteArray& path, bool create) {
    // The mode given here counts only when the file is created; O_CLOEXEC keeps the descriptor out
    // of programs started later.
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
    if (fd < 0) {
        // With `create` false a missing file is fine: the -wal and -shm files need not exist.
        return !create && errno == ENOENT;
    }
    // An existing file keeps its old mode through the open, so it is set explicitly.
    const bool done = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    return done;
}

}  // namespace

struct SqliteKeyValueStore::Row {
    Kind kind;
    QByteArray value;
};

// Gives a store that is ready to use or throws StorageException; on the failure paths after SQLite
// was called, the connection is closed before throwing.
std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::open(const QString& path,
                                                               int busyTimeoutMs) {
    // Neither the open call nor SQLite creates missing directories.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The database holds the user's data. SQLite gives its -wal and -shm files the mode of the
    // database, so a private database keeps them private too; those left by an older version
    // are closed up as well.
    const QByteArray file = path.toUtf8();
    // Must come before SQLite opens the database, so that the file never exists with a wider mode.
    // The main file is created if needed, its companions are only tightened.
    if (!makePrivate(file, true) || !makePrivate(file + "-wal", false) ||
        !makePrivate(file + "-shm", false)) {
        throw StorageException(QStringLiteral("Cannot open preferences: %1")
                                   .arg(QString::fromLocal8Bit(strerror(errno))));
    }
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(file.constData(), &db, flags, nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle, which carries the message and has to be
        // closed. It is null only when SQLite could not allocate one.
        const QString message = db ? lastError(db) : QStringLiteral("out of memory");
        sqlite3_close(db);
        throw StorageException(QStringLiteral("Cannot open preferences: %1").arg(message));
    }
    sqlite3_busy_timeout(db, busyTimeoutMs);
    // The chain stops at the first failure, so `lastError` below describes that step. In WAL mode,
    // FULL syncs the log at each commit, which is what lets a write report true as durably saved.
    const bool ready = exec(db, "PRAGMA journal_mode=WAL") && exec(db, "PRAGMA synchronous=FULL") &&
                       exec(db,
                            "CREATE TABLE IF NOT EXISTS preferences ("
                            " key TEXT PRIMARY KEY NOT NULL,"
                            " kind INTEGER NOT NULL,"
                            " value BLOB NOT NULL)");
    if (!ready) {
        const QString message = lastError(db);
        sqlite3_close(db);
        throw StorageException(QStringLiteral("Cannot prepare preferences: %1").arg(message));
    }
    return std::unique_ptr<SqliteKeyValueStore>(new SqliteKeyValueStore(db));
}

QString SqliteKeyValueStore::defaultPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("preferences.sqlite"));
}

SqliteKeyValueStore::SqliteKeyValueStore(sqlite3* db) : _db(db) {}

// Closing succeeds only with no statement left open; `Statement` has finalized each one by the end
// of its call.
SqliteKeyValueStore::~SqliteKeyValueStore() {
    sqlite3_close(_db);
}

// An absent key gives nothing; a failed prepare or step throws. The kind is returned unchecked,
// for `_readKind` to compare.
std::optional<SqliteKeyValueStore::Row> SqliteKeyValueStore::_read(const QString& key) const {
    std::lock_guard lock(_mutex);
    // Declared after the lock, so it is finalized first, while the mutex is still held.
    Statement s;
    if (sqlite3_prepare_v2(_db, "SELECT kind, value FROM preferences WHERE key = ?1", -1, &s.stmt,
                           nullptr) != SQLITE_OK) {
        throw StorageException(QStringLiteral("Cannot read preferences: %1").arg(lastError(_db)));
    }
    bindText(s.stmt, 1, key.toUtf8());
    const int step = sqlite3_step(s.stmt);
    if (step == SQLITE_DONE) {
        return std::nullopt;
    }
    if (step != SQLITE_ROW) {
        throw StorageException(QStringLiteral("Cannot read preferences: %1").arg(lastError(_db)));
    }
    // The pointer belongs to the statement and dies with it, so the bytes are copied into the Row.
    // The size is asked for after the blob, the order SQLite advises.
    const auto* data = static_cast<const char*>(sqlite3_column_blob(s.stmt, 1));
    const int size = sqlite3_column_bytes(s.stmt, 1);
    return Row{static_cast<Kind>(sqlite3_column_int(s.stmt, 0)), QByteArray(data, size)};
}

std::optional<QByteArray> SqliteKeyValueStore::_readKind(const QString& key, Kind kind) const {
    const auto row = _read(key);
    if (!row) {
        return std::nullopt;
    }
    // Kinds are never converted: a boolean read as text throws, although its stored byte would be
    // readable text.
    if (row->kind != kind) {
        throw TypeError(QStringLiteral("Preference \"%1\" holds another kind of value").arg(key));
    }
    return row->value;
}

// Inserts or overwrites in a single statement, so kind and value change together and a reader
// cannot see a new kind with an old value. Failures are logged and reported as false, as the
// interface forbids writes to throw.
bool SqliteKeyValueStore::_write(const QString& key, Kind kind, QByteArrayView value) {
    std::lock_guard lock(_mutex);
    Statement s;
    if (sqlite3_prepare_v2(_db,
                           "INSERT INTO preferences (key, kind, value) VALUES (?1, ?2, ?3)"
                           " ON CONFLICT(key) DO UPDATE SET kind = ?2, value = ?3",
                           -1, &s.stmt, nullptr) != SQLITE_OK) {
        qCWarning(lcCore) << "cannot prepare write:" << lastError(_db);
        return false;
    }
    bindText(s.stmt, 1, key.toUtf8());
    sqlite3_bind_int(s.stmt, 2, static_cast<int>(kind));
    // The value outlives the statement: SQLite need not copy it.
    sqlite3_bind_blob64(s.stmt, 3, value.data(), static_cast<sqlite3_uint64>(value.size()),
                        SQLITE_STATIC);
    if (sqlite3_step(s.stmt) != SQLITE_DONE) {
        qCWarning(lcCore) << "write failed:" << lastError(_db);
        return false;
    }
    return true;
}

std::optional<QString> SqliteKeyValueStore::getString(const QString& key) const {
    const auto value = _readKind(key, Kind::Text);
    return value ? std::optional(QString::fromUtf8(*value)) : std::nullopt;
}

// Booleans are stored as the text "1" or "0"; anything but "1" reads as false.
std::optional<bool> SqliteKeyValueStore::getBool(const QString& key) const {
    const auto value = _readKind(key, Kind::Boolean);
    return value ? std::optional(*value == "1") : std::nullopt;
}

std::optional<QStringList> SqliteKeyValueStore::getStringList(const QString& key) const {
    const auto value = _readKind(key, Kind::StringList);
    return value ? std::optional(decodeList(key, *value)) : std::nullopt;
}

// Hands out the stored bytes without passing through QString, as the default implementation would.
std::optional<QByteArray> SqliteKeyValueStore::getUtf8(const QString& key) const {
    return _readKind(key, Kind::Text);
}

// Writes the same kind as `setString`, so either getter can read the value back.
bool SqliteKeyValueStore::setUtf8(const QString& key, QByteArrayView utf8) {
    return _write(key, Kind::Text, utf8);
}

// Reads the whole row, value included, and throws like the getters when the database cannot be
// read.
bool SqliteKeyValueStore::contains(const QString& key) const {
    return _read(key).has_value();
}

// The temporary UTF-8 array lives until `_write` returns, which its uncopied binding depends on.
bool SqliteKeyValueStore::setString(const QString& key, const QString& value) {
    return _write(key, Kind::Text, value.toUtf8());
}

bool SqliteKeyValueStore::setBool(const QString& key, bool value) {
    return _write(key, Kind::Boolean, value ? "1" : "0");
}

bool SqliteKeyValueStore::setStringList(const QString& key, const QStringList& value) {
    return _write(key, Kind::StringList, encodeList(value));
}

bool SqliteKeyValueStore::remove(const QString& key) {
    std::lock_guard lock(_mutex);
    Statement s;
    if (sqlite3_prepare_v2(_db, "DELETE FROM preferences WHERE key = ?1", -1, &s.stmt, nullptr) !=
        SQLITE_OK) {
        return false;
    }
    bindText(s.stmt, 1, key.toUtf8());
    // A delete that finds no row still ends in SQLITE_DONE, so removing an absent key reports
    // true.
    return sqlite3_step(s.stmt) == SQLITE_DONE;
}

}  // namespace velmora
