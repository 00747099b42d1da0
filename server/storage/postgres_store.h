// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "server/storage/store.h"

namespace velmora::server {

/// Opens the PostgreSQL database at a libpq address ("postgresql://USER@HOST/DB") and brings
/// its schema up to date. Several servers may share the database: every write takes the change
/// counter's row lock first, so writes of all instances are ordered as if on one machine.
std::unique_ptr<Store> openPostgresStore(const std::string& address, Store::Clock clock);

}  // namespace velmora::server
