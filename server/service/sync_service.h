// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "server/model.h"
#include "server/storage/store.h"

namespace velmora::server {

/// Answers for the change cursor and the synced preferences.
class SyncService {
public:
    explicit SyncService(Store& store) : _store(store) {}

    /// Everything after the cursor, or everything when there is no usable cursor.
    SyncAnswer changes(const std::string& userId, std::optional<std::int64_t> since,
                       std::int64_t historyDays);

    /// Merges a patch into the stored preferences and gives the result.
    Json updatePreferences(const std::string& userId, const Json& patch);

    /// Whether the database answers a read; for load balancers' health checks.
    bool databaseAnswers();

private:
    Store& _store;
};

}  // namespace velmora::server
