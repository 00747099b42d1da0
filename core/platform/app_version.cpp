// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/app_version.h"

#include <QStringList>

#include "core/base/errors.h"

namespace velmora {

// Turns the version text compiled in as VELMORA_VERSION into display form and offers it through an
// asynchronous provider.
QString buildVersion() {
    return QStringLiteral(VELMORA_VERSION);
}

QString formatVersion(const QString& version) {
    // "1+2+3" gives three parts and stays unchanged.
    const QStringList parts = version.split(QLatin1Char('+'));
    if (parts.size() != 2) {
        return version;
    }
    return QStringLiteral("%1 (%2)").arg(parts[0], parts[1]);
}

namespace {

QCoro::Task<QString> readVersion() {
    const QString version = buildVersion();
    // Thrown inside a coroutine, the error is kept in the task and reaches the provider as its
    // error state.
    if (version.trimmed().isEmpty()) {
        throw StateError(QStringLiteral("The build carries no version"));
    }
    co_return formatVersion(version);
}

}  // namespace

const FutureProvider<QString> appVersionProvider(QStringLiteral("appVersionProvider"),
                                                 [](Ref&) { return readVersion(); });

}  // namespace velmora
