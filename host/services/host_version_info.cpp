// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/services/host_version_info.h"

#include <QCoreApplication>

namespace velmora {

// Reads the name and version back from QCoreApplication, so they match what main() set at startup.
QString HostVersionInfo::appName() const {
    return QCoreApplication::applicationName();
}

QString HostVersionInfo::version() const {
    return QCoreApplication::applicationVersion();
}

}  // namespace velmora
