// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/rules/sync_rules.h"

#include <algorithm>

namespace velmora::server {

// Decides whether a sync can send changes only, and which completed tasks it includes; a missing
// cursor gets a full answer.
bool canServeSince(std::optional<std::int64_t> since, std::int64_t floor, std::int64_t counter) {
    return since && *since >= floor && *since <= counter;
}

std::int64_t historyCutoff(std::int64_t nowMillis, std::int64_t historyDays) {
    // The clamp also prevents overflow: 100,000 days are 8.64e12 ms.
    return nowMillis - std::clamp<std::int64_t>(historyDays, 0, maxHistoryDays) * dayMillis;
}

bool withinHistory(const Task& task, std::int64_t cutoff) {
    // A task completed exactly at the cutoff stays in.
    return task.deleted || !task.completed || *task.completed >= cutoff;
}

}  // namespace velmora::server
