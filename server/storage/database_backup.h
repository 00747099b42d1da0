// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace velmora::server {

/// Copies the database at `databasePath` to `targetPath` with SQLite's online backup: one read
/// transaction over the database and its write-ahead log, so the copy is one consistent moment
/// even while a server writes to it. The copy is a self-contained file (no log beside it),
/// checked before it replaces `targetPath` at once. Throws std::runtime_error with a message
/// for the user.
void backupDatabase(const std::string& databasePath, const std::string& targetPath);

}  // namespace velmora::server
