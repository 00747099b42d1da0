// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "core/tests/support/event_loop.h"

namespace velmora::testing {

// A session bus of the test's own: dbus-daemon with a temporary configuration, stopped at the
// end, so that no test talks to (or depends on) the desktop's bus.
class PrivateBus {
public:
    PrivateBus() {
        const QString config = _folder.filePath("session.conf");
        QFile file(config);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral(
                       "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                       "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/"
                       "busconfig.dtd\">\n"
                       "<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                       "<auth>EXTERNAL</auth><policy context=\"default\">"
                       "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                       "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                       .arg(_folder.path())
                       .toUtf8());
        file.close();
        _daemon.start(QStringLiteral("dbus-daemon"),
                      {"--config-file=" + config, "--print-address", "--nofork"});
        EXPECT_TRUE(_daemon.waitForStarted()) << "dbus-daemon is not installed";
        EXPECT_TRUE(waitUntil([&] { return _daemon.canReadLine(); }, 10000));
        address = QString::fromUtf8(_daemon.readLine()).trimmed();
    }

    ~PrivateBus() {
        _daemon.terminate();
        _daemon.waitForFinished();
    }

    /// A connection of this process to the bus under `name`.
    QDBusConnection connect(const QString& name) const {
        return QDBusConnection::connectToBus(address, name);
    }

    QString address;

private:
    QTemporaryDir _folder;
    QProcess _daemon;
};

}  // namespace velmora::testing
