// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <future>

#include "core/tests/support/event_loop.h"
#include "host/single_instance.h"
#include "host/tests/private_bus.h"

namespace velmora {
namespace {

using testing::PrivateBus;

// Two launches of this process, each with its own connection to a private session bus.
class SingleInstanceTest : public ::testing::Test {
protected:
    // Named after the bus too: a connection name stays taken by a closed bus of an earlier test.
    QDBusConnection connection(const char* name) {
        return bus.connect(QString::fromLatin1(name) + bus.address);
    }

    PrivateBus bus;
    QTemporaryDir data;
};

TEST_F(SingleInstanceTest, ALaterLaunchOnTheSameDataRaisesOrFeedsTheFirst) {
    SingleInstance first(connection("first"), data.path());
    ASSERT_TRUE(first.claim());
    QSignalSpy raised(&first, &SingleInstance::activateRequested);
    QSignalSpy added(&first, &SingleInstance::addRequested);

    // A later launch waits for the answer without an event loop, as it does before its window
    // exists: its call runs on another thread while this one's loop serves the first.
    SingleInstance second(connection("second"), data.path() + QStringLiteral("/."));
    EXPECT_FALSE(second.claim());
    auto raising = std::async(std::launch::async, [&] { return second.forward(std::nullopt); });
    ASSERT_TRUE(waitUntil([&] { return raised.count() == 1; }));
    EXPECT_TRUE(raising.get());

    SingleInstance third(connection("third"), data.path());
    auto adding = std::async(std::launch::async,
                             [&] { return third.forward(QStringLiteral("  Buy milk  ")); });
    ASSERT_TRUE(waitUntil([&] { return added.count() == 1; }));
    EXPECT_TRUE(adding.get());
    EXPECT_EQ(added.first().first().toString(), QStringLiteral("Buy milk"));
}

TEST_F(SingleInstanceTest, OtherDataFoldersRunSideBySide) {
    QTemporaryDir otherData;
    SingleInstance first(connection("first"), data.path());
    SingleInstance second(connection("second"), otherData.path());
    EXPECT_TRUE(first.claim());
    EXPECT_TRUE(second.claim());
    EXPECT_NE(SingleInstance::busName(data.path()), SingleInstance::busName(otherData.path()));
}

TEST(SingleInstanceWithoutBus, RunsOnItsOwn) {
    QTemporaryDir data;
    SingleInstance alone(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent"),
                                                       QStringLiteral("none")),
                         data.path());
    EXPECT_FALSE(alone.hasBus());
    EXPECT_FALSE(alone.claim());
    EXPECT_FALSE(alone.forward(QStringLiteral("task")));
}

// The program itself: a second start on the same data hands over and ends; one on other data
// keeps running.
TEST_F(SingleInstanceTest, TheProgramStartsOncePerDataFolder) {
    QTemporaryDir otherData;
    const auto start = [&](QProcess& program, const QString& dataHome, const QStringList& args) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dataHome + QStringLiteral("/c"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(VELMORA_TODO_BIN), args);
        ASSERT_TRUE(program.waitForStarted());
    };
    QDBusConnection watcher = connection("watcher");
    const auto owned = [&](const QString& dataHome) {
        return watcher.interface()
            ->isServiceRegistered(
                SingleInstance::busName(dataHome + QStringLiteral("/Velmora/Velmora Todo")))
            .value();
    };

    QProcess first;
    start(first, data.path(), {});
    ASSERT_TRUE(waitUntil([&] { return owned(data.path()); }, 20000));
    QProcess second;
    start(second, data.path(), {QStringLiteral("--add"), QStringLiteral("Call Ann")});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0);
    // A server for one run cannot change the running one's: the user is told.
    QProcess third;
    start(third, data.path(),
          {QStringLiteral("--server"), QStringLiteral("http://127.0.0.1:9/api")});
    ASSERT_TRUE(third.waitForFinished(20000));
    EXPECT_EQ(third.exitCode(), 0);
    EXPECT_TRUE(
        third.readAllStandardError().contains("--server counts only when the program starts"));

    QProcess other;
    start(other, otherData.path(), {});
    EXPECT_TRUE(waitUntil([&] { return owned(otherData.path()); }, 20000));
    EXPECT_EQ(first.state(), QProcess::Running);
    for (QProcess* program : {&first, &other}) {
        program->terminate();
        program->waitForFinished(10000);
    }
}

}  // namespace
}  // namespace velmora
