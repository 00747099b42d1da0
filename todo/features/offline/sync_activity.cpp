// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/offline/sync_activity.h"

#include <QCoreApplication>
#include <algorithm>

namespace velmora {

namespace {

// Its tr() gives these texts their translation context, which lupdate can read.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(SyncActivity)
};

QString syncedText(const QDateTime& at, const QDateTime& now) {
    const qint64 minutes = std::max<qint64>(0, at.secsTo(now) / 60);
    if (minutes < 1) {
        return Texts::tr("Synced just now");
    }
    if (minutes < 60) {
        return Texts::tr("Synced %1 min ago").arg(minutes);
    }
    return Texts::tr("Synced at %1").arg(at.toLocalTime().toString(QStringLiteral("HH:mm")));
}

}  // namespace

QString syncActivityText(const SyncActivity& activity, const QDateTime& now) {
    if (activity.guest) {
        return Texts::tr("On this device only");
    }
    // A run that has not ended yet, or the first one, which every engine starts with.
    if (activity.syncing || (!activity.syncedAt && !activity.offline && !activity.failure &&
                             activity.pendingCount == 0)) {
        return Texts::tr("Syncing…");
    }
    if (activity.offline) {
        return Texts::tr("Offline: changes stay on this device");
    }
    if (activity.failure) {
        return Texts::tr("Sync failed: %1").arg(*activity.failure);
    }
    if (activity.pendingCount > 0) {
        return activity.pendingCount == 1
                   ? Texts::tr("1 change waiting")
                   : Texts::tr("%1 changes waiting").arg(activity.pendingCount);
    }
    return syncedText(*activity.syncedAt, now);
}

}  // namespace velmora
