// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace velmora {

/// Where the sync engine stands, as the sync status in the bar shows it: whether a run is under
/// way, how the last one ended and what still waits to be sent.
struct SyncActivity {
    bool guest = false;
    bool syncing = false;
    bool offline = false;
    qsizetype pendingCount = 0;
    /// Why the last run stopped, when the server answered with an error.
    std::optional<QString> failure;
    /// When a run last reached the server and ended without a failure.
    std::optional<QDateTime> syncedAt;

    bool operator==(const SyncActivity& other) const = default;
};

/// The status text for `activity` at `now`: "Synced just now", "Synced N min ago", "Synced at
/// HH:MM" (an hour or more ago), "Syncing…", "N changes waiting", "Offline: changes stay on this
/// device", "Sync failed: REASON", or "On this device only" for a guest.
QString syncActivityText(const SyncActivity& activity, const QDateTime& now);

}  // namespace velmora
