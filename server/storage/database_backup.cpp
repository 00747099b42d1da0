// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/storage/database_backup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <thread>

namespace velmora::server {
namespace {

namespace fs = std::filesystem;

// Copies a live SQLite database into a temporary file beside the target, checks the copy and
// renames it into place, so a failed copy leaves an earlier backup untouched. backupDatabase
// guards the paths and cleans up the temporary file, writeCopy fills and checks it, and syncFile
// flushes it before the rename. Both connections are closed by the time writeCopy returns.
// Failures travel as exceptions.
constexpr int busyTimeoutMillis = 10000;
constexpr auto busyRetryLimit = std::chrono::seconds(30);

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

// SQLite usually hands back a handle even when opening fails, so it is owned before the result is
// checked and the throw still closes it.
Database openDatabase(const std::string& path, int flags) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    Database owned(db);
    if (rc != SQLITE_OK) {
        throw std::runtime_error("cannot open " + path + ": " +
                                 (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
    }
    sqlite3_busy_timeout(db, busyTimeoutMillis);
    return owned;
}

// Returns the first column of the first row; no row and NULL both give an empty string. The text
// is copied before the finalize, which frees SQLite's buffer.
std::string singleValue(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(db));
    }
    std::string value;
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(statement, 0);
        value = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        throw std::runtime_error(sqlite3_errmsg(db));
    }
    return value;
}

/// All pages in one step, so the source is read in a single transaction: a copy made step by
/// step would restart whenever the server commits in between.
void copyPages(sqlite3* source, sqlite3* target) {
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    if (!backup) {
        throw std::runtime_error(std::string("cannot start the backup: ") + sqlite3_errmsg(target));
    }
    const auto giveUp = std::chrono::steady_clock::now() + busyRetryLimit;
    int rc = SQLITE_OK;
    do {
        // -1 asks for all remaining pages. The time limit is checked only after a step, so at
        // least one is tried; when time runs out, rc keeps the busy code and the check for
        // SQLITE_DONE below throws.
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    } while ((rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) &&
             std::chrono::steady_clock::now() < giveUp);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        throw std::runtime_error(std::string("the backup failed: ") + sqlite3_errstr(rc));
    }
}

void syncFile(const fs::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        if (fd >= 0) {
            ::close(fd);
        }
        throw std::runtime_error("cannot write " + path.string() + " to disk");
    }
    ::close(fd);
}

void writeCopy(const std::string& databasePath, const fs::path& partial) {
    // Read-only: the backup never changes the live database.
    const auto source = openDatabase(databasePath, SQLITE_OPEN_READONLY);
    const auto target = openDatabase(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    copyPages(source.get(), target.get());
    // The copy takes the source's WAL mode along; a backup file stands alone.
    singleValue(target.get(), "PRAGMA journal_mode = DELETE");
    const auto check = singleValue(target.get(), "PRAGMA quick_check");
    if (check != "ok") {
        throw std::runtime_error("the copy does not pass its check: " + check);
    }
}

}  // namespace

void backupDatabase(const std::string& databasePath, const std::string& targetPath) {
    std::error_code error;
    if (!fs::is_regular_file(databasePath, error)) {
        throw std::runtime_error("there is no database at " + databasePath);
    }
    // A target that does not exist yet gives false here, so a first backup goes on. File identity
    // is compared, not spelling, so a link to the database is caught too.
    if (fs::equivalent(databasePath, targetPath, error)) {
        throw std::runtime_error("the backup must not overwrite the database itself");
    }
    // An absolute path always has a parent to sync: "b.db" in /data becomes /data/b.db, with
    // /data/b.db.partial beside it. Staying in one directory lets the rename replace the target
    // atomically.
    const fs::path target = fs::absolute(targetPath);
    const fs::path partial = target.string() + ".partial";
    fs::remove(partial, error);
    try {
        writeCopy(databasePath, partial);
        // Flushed before the rename, or a crash could leave the final name on incomplete data.
        syncFile(partial, O_RDONLY);
        fs::rename(partial, target);
    } catch (...) {
        fs::remove(partial, error);
        throw;
    }
    // The rename is an entry in the directory, so it survives a crash only once the directory is
    // flushed.
    syncFile(target.parent_path(), O_RDONLY | O_DIRECTORY);
}

}  // namespace velmora::server
