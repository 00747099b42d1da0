// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

#include "server/model.h"

namespace velmora::server {

inline constexpr std::int64_t defaultHistoryDays = 365;
inline constexpr std::int64_t maxHistoryDays = 100000;
inline constexpr std::int64_t dayMillis = 86'400'000;

/// A cursor can be answered with changes only when it lies between the oldest retained history
/// (floor) and the current counter; anything else gets a full answer.
bool canServeSince(std::optional<std::int64_t> since, std::int64_t floor, std::int64_t counter);

/// Tasks completed before this moment are left out of sync answers.
std::int64_t historyCutoff(std::int64_t nowMillis, std::int64_t historyDays);

/// Whether a task belongs in a sync answer under the history cutoff. Tombstones always do, so
/// that no device keeps a task deleted elsewhere.
bool withinHistory(const Task& task, std::int64_t cutoff);

}  // namespace velmora::server
