// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/storage/postgres_migrations.h"

#include <iterator>
#include <stdexcept>
#include <string>

#include <pqxx/transaction>

namespace velmora::server {
namespace {

/// Any fixed number, the same in every server: the key of the migration lock.
constexpr long long migrationLock = 0x76656c6d6f7261;

/// The schema steps in order; schema_version holds how many were applied. Never change a
/// step that has shipped: add the next one.
constexpr const char* migrations[] = {
    R"sql(
CREATE TABLE meta (key TEXT PRIMARY KEY, value BIGINT NOT NULL);
INSERT INTO meta (key, value) VALUES ('counter', 0), ('cursor_floor', 0);
CREATE TABLE users (
  id TEXT PRIMARY KEY,
  email TEXT NOT NULL UNIQUE,
  password_hash TEXT,
  display_name TEXT,
  default_list_id TEXT NOT NULL,
  preferences TEXT NOT NULL DEFAULT '{}',
  preferences_version BIGINT NOT NULL DEFAULT 0,
  created_at BIGINT NOT NULL);
CREATE TABLE tokens (
  hash BYTEA PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users (id) ON DELETE CASCADE,
  created_at BIGINT NOT NULL,
  last_used_at BIGINT NOT NULL);
CREATE INDEX tokens_by_user ON tokens (user_id);
CREATE TABLE lists (
  seq BIGINT GENERATED ALWAYS AS IDENTITY,
  id TEXT PRIMARY KEY,
  owner_id TEXT NOT NULL REFERENCES users (id),
  name TEXT NOT NULL,
  version BIGINT NOT NULL,
  client_id TEXT,
  UNIQUE (owner_id, client_id));
CREATE TABLE members (
  list_id TEXT NOT NULL REFERENCES lists (id) ON DELETE CASCADE,
  user_id TEXT NOT NULL REFERENCES users (id),
  role TEXT NOT NULL,
  granted BIGINT NOT NULL,
  PRIMARY KEY (list_id, user_id));
CREATE INDEX members_by_user ON members (user_id);
CREATE TABLE tasks (
  list_id TEXT NOT NULL REFERENCES lists (id) ON DELETE CASCADE,
  created BIGINT NOT NULL,
  modified BIGINT NOT NULL,
  completed BIGINT,
  priority DOUBLE PRECISION,
  name TEXT NOT NULL,
  fields TEXT NOT NULL,
  deleted BOOLEAN NOT NULL,
  changed_at BIGINT NOT NULL,
  PRIMARY KEY (list_id, created));
CREATE INDEX tasks_by_modified ON tasks (list_id, modified);
CREATE TABLE lost_lists (
  user_id TEXT NOT NULL,
  list_id TEXT NOT NULL,
  version BIGINT NOT NULL,
  lost_at BIGINT NOT NULL);
CREATE INDEX lost_by_user ON lost_lists (user_id, version);
)sql",
};

// Follows the array, so appending a step raises the version by itself; with one step it is 1.
constexpr int schemaVersion = static_cast<int>(std::size(migrations));

}  // namespace

void migratePostgres(pqxx::connection& connection) {
    pqxx::work txn(connection);
    // Held until the transaction ends. An instance that waited here reads the version after the
    // first one committed and finds nothing to do. It comes before the CREATE TABLE because even
    // IF NOT EXISTS can fail when two sessions create the same table at once.
    txn.exec_params("SELECT pg_advisory_xact_lock($1)", migrationLock);
    txn.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    const auto rows = txn.exec("SELECT version FROM schema_version");
    // No row means a new database: version 0, so every step runs.
    const int found = rows.empty() ? 0 : rows[0][0].as<int>();
    if (found > schemaVersion) {
        throw std::runtime_error("the database was written by a newer server (schema " +
                                 std::to_string(found) + ", this server knows " +
                                 std::to_string(schemaVersion) + ")");
    }
    // Leaving without a commit rolls back and frees the lock. Nothing is lost, since a row with
    // this version means the table already existed.
    if (found == schemaVersion) {
        return;
    }
    // The stored count is also the index of the first step not yet applied: a database at 2 with
    // four steps known would run migrations[2] and migrations[3].
    for (int step = found; step < schemaVersion; ++step) {
        txn.exec(migrations[step]);
    }
    // The table holds a single row, inserted on the first migration and updated later, which is
    // why the UPDATE needs no WHERE.
    if (rows.empty()) {
        txn.exec_params("INSERT INTO schema_version (version) VALUES ($1)", schemaVersion);
    } else {
        txn.exec_params("UPDATE schema_version SET version = $1", schemaVersion);
    }
    // PostgreSQL rolls back schema changes too, so the steps and the new version appear together
    // or not at all.
    txn.commit();
}

}  // namespace velmora::server
