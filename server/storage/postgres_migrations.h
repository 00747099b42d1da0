// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <pqxx/connection>

namespace velmora::server {

/// Applies the schema steps the database lacks, in one transaction under an advisory lock so
/// that instances starting together migrate once. Throws std::runtime_error for a database
/// written by a newer server.
void migratePostgres(pqxx::connection& connection);

}  // namespace velmora::server
