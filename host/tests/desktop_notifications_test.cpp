// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "core/tests/support/await_task.h"
#include "core/tests/support/event_loop.h"
#include "host/services/desktop_notification_service.h"
#include "host/tests/private_bus.h"
#include "todo/features/reminders/plugin_reminders.h"

namespace velmora {
namespace {

using testing::PrivateBus;

// Exercises the desktop notification service, and the reminders built on it, over a private D-Bus
// bus on which a small server records each call. The fixture gives server and client a connection
// each in one process and on one thread, so a test has to turn the event loop, through awaitTask
// or waitUntil, before the server can answer. Server settings such as the capabilities are changed
// before serve(), and serve() comes before the service is made. This struct keeps the arguments of
// one Notify call in their order on the wire, which the server's brace initialisation relies on.
struct Notification {
    QString app;
    uint replaces;
    QString icon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    int timeout;
};

// A small freedesktop notification server that records what it is sent.
class NotificationServer : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // Without "body-markup" here the server declares that it takes plain text only; the markup
    // test adds it.
    QStringList capabilities = {QStringLiteral("body")};
    QList<Notification> notified;
    QList<uint> closed;
    /// The first answer to GetCapabilities comes this late.
    int capabilitiesDelayMs = 0;

public slots:
    QStringList GetCapabilities() {
        // The exchange reads and clears the delay in one step, so later calls are answered at
        // once.
        if (std::exchange(capabilitiesDelayMs, 0) > 0) {
            // From here QtDBus sends no automatic reply, so the empty list returned below never
            // reaches the caller.
            setDelayedReply(true);
            // The reply and the connection are captured by value because QDBusContext gives them
            // only while the call is being handled.
            QTimer::singleShot(1500, this,
                               [reply = message().createReply(capabilities), bus = connection()] {
                                   bus.send(reply);
                               });
            return {};
        }
        return capabilities;
    }

    uint Notify(const QString& app, uint replaces, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints,
                int timeout) {
        notified.append({app, replaces, icon, summary, body, actions, hints, timeout});
        // A replacement keeps its id and a new notification gets a fresh one. The size is read
        // after the append, so the first id is 40 + 1 = 41.
        return replaces != 0 ? replaces : uint(40 + notified.size());
    }

    void CloseNotification(uint id) { closed.append(id); }

    // QtDBus sends the return value first and then the reference parameters as further output
    // values, so the reply carries four strings.
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion) {
        vendor = QStringLiteral("Velmora tests");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("test-notifications");
    }
};

class DesktopNotificationsTest : public ::testing::Test {
protected:
    // The reminders share the service, and both go before their connection is closed. Qt keeps
    // named connections for the whole process: without the disconnects the next test would get
    // this test's connection back under the same name, though its bus has stopped.
    ~DesktopNotificationsTest() override {
        _device.reset();
        _service.reset();
        QDBusConnection::disconnectFromBus(kClient);
        QDBusConnection::disconnectFromBus(kServer);
    }

    // The notification server takes its name on the bus.
    void serve() {
        QDBusConnection bus = _bus.connect(kServer);
        ASSERT_TRUE(bus.isConnected());
        // The object is registered before the name is taken, so no client can find the name while
        // nothing answers behind it.
        ASSERT_TRUE(bus.registerObject("/org/freedesktop/Notifications", &_server,
                                       QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(bus.registerService("org.freedesktop.Notifications"));
    }

    // An empty address means the private bus. The address is copied into the lambda, which may be
    // called after this function has returned. A second call replaces the service of the first.
    DesktopNotificationService& service(const QString& address = {}) {
        const QString target = address.isEmpty() ? _bus.address : address;
        _service = std::make_shared<DesktopNotificationService>(
            [target] { return QDBusConnection::connectToBus(target, kClient); });
        return *_service;
    }

    // Uses the service a test has already made, possibly for another address, and otherwise makes
    // one on the private bus.
    PluginReminders& device() {
        if (!_service) {
            service();
        }
        _device = std::make_unique<PluginReminders>(_service);
        return *_device;
    }

    // Two names give two separate connections, so calls between client and server really pass
    // through the bus daemon.
    static inline const QString kClient = QStringLiteral("velmora-test-client");
    static inline const QString kServer = QStringLiteral("velmora-test-server");
    PrivateBus _bus;
    NotificationServer _server;
    std::shared_ptr<DesktopNotificationService> _service;
    std::unique_ptr<PluginReminders> _device;
};

// The second member arrives as the notification's body and the third as its summary.
const Reminder kReminder{QDateTime::currentDateTime(), "Overdue\n  - Pay rent",
                         "Velmora: 1 task to do"};

TEST_F(DesktopNotificationsTest, AReminderIsShownThroughTheNotificationServer) {
    serve();
    PluginReminders& reminders = device();
    // The service is set up while the event loop turns, so the reminders aren't expected to be
    // available as soon as they are made.
    ASSERT_TRUE(waitUntil([&] { return reminders.available(); }));
    // The desktop service shows only now: reminders come while the app is open.
    EXPECT_FALSE(reminders.schedules());
    EXPECT_TRUE(awaitTask(reminders.askPermission()));

    awaitTask(reminders.show(kReminder));
    ASSERT_EQ(_server.notified.size(), 1);
    const Notification& shown = _server.notified[0];
    EXPECT_EQ(shown.app, "Velmora Todo");
    EXPECT_EQ(shown.replaces, 0u);
    EXPECT_EQ(shown.icon, "velmora-todo");
    EXPECT_EQ(shown.summary, "Velmora: 1 task to do");
    EXPECT_EQ(shown.body, "Overdue\n  - Pay rent");
    EXPECT_TRUE(shown.actions.isEmpty());
    EXPECT_EQ(shown.hints.value("desktop-entry").toString(), "velmora-todo");
    EXPECT_EQ(shown.hints.value("urgency").toInt(), 1);
    // In the notification protocol -1 leaves the time on screen to the server.
    EXPECT_EQ(shown.timeout, -1);

    // The next one replaces it; cancelling closes it.
    awaitTask(reminders.show(kReminder));
    ASSERT_EQ(_server.notified.size(), 2);
    // The service must remember the id the server gave: the first call was answered with 41, so
    // the second asks to replace 41.
    EXPECT_EQ(_server.notified[1].replaces, 41u);
    awaitTask(reminders.cancelAll());
    // The test doesn't assume that the close has reached the server when the task of cancelAll()
    // ends.
    ASSERT_TRUE(waitUntil([&] { return !_server.closed.isEmpty(); }));
    // Two reminders were shown but one id is closed, since the second took over the first one's.
    EXPECT_EQ(_server.closed, QList<uint>({41}));
}

// A server with "body-markup" would render tags in the body, so the characters <, >, & and the
// double quote must arrive escaped, while line breaks and indentation stay as they are.
TEST_F(DesktopNotificationsTest, TaskNamesAreNeverReadAsMarkup) {
    _server.capabilities = {"body", "body-markup"};
    serve();
    PluginReminders& reminders = device();
    ASSERT_TRUE(waitUntil([&] { return reminders.available(); }));
    awaitTask(reminders.show({QDateTime::currentDateTime(),
                              "Now\n  - <b>Tom & Jerry</b> <a href=\"x\">link</a>",
                              "Velmora: 1 task to do"}));
    ASSERT_EQ(_server.notified.size(), 1);
    EXPECT_EQ(_server.notified[0].body,
              "Now\n  - &lt;b&gt;Tom &amp; Jerry&lt;/b&gt; &lt;a href=&quot;x&quot;&gt;link&lt;/"
              "a&gt;");
}

TEST_F(DesktopNotificationsTest, ScheduledNotificationsComeWhileTheProgramRuns) {
    serve();
    DesktopNotificationService& notifications = service();
    ASSERT_TRUE(awaitTask(notifications.initialize()));
    // The 200 ms leave room to schedule both notifications and check the pending ids before the
    // first is due.
    const QDateTime soon = QDateTime::currentDateTimeUtc().addMSecs(200);
    awaitTask(notifications.schedule(100, "Today", "Now\n  - Water plants", soon));
    // A day ahead, this one can't come due during the test, so it shows that delivery takes only
    // the due id off the pending list.
    awaitTask(notifications.schedule(101, "Tomorrow", "Now\n  - Water plants", soon.addDays(1)));
    EXPECT_EQ(notifications.pendingIds(), QList<int>({100, 101}));
    ASSERT_TRUE(waitUntil([&] { return _server.notified.size() == 1; }));
    EXPECT_EQ(_server.notified[0].summary, "Today");
    EXPECT_EQ(notifications.pendingIds(), QList<int>({101}));
    awaitTask(notifications.cancelPending());
    EXPECT_TRUE(notifications.pendingIds().isEmpty());
}

TEST_F(DesktopNotificationsTest, WithoutANotificationServerRemindersAreNotAvailable) {
    // The empty address reaches a running bus on which serve() was never called, so nobody owns
    // the notification name; the other address leads to no bus at all. Both must fail alike.
    for (const QString& address : {QString(), QStringLiteral("unix:path=/nonexistent/bus")}) {
        SCOPED_TRACE(address.toStdString());
        DesktopNotificationService& notifications = service(address);
        EXPECT_FALSE(awaitTask(notifications.initialize()));
        EXPECT_THROW(awaitTask(notifications.requestPermission()), NotificationException);
        PluginReminders& reminders = device();
        // A try block instead of EXPECT_THROW, because the message is checked as well.
        try {
            awaitTask(reminders.askPermission());
            ADD_FAILURE() << "permission without a server";
        } catch (const NotificationException& e) {
            EXPECT_EQ(e.message(), "Notifications could not be set up.");
        }
        EXPECT_FALSE(reminders.available());
        _device.reset();
        // Frees the connection name, so that the next round connects to its own address instead of
        // getting this connection back.
        QDBusConnection::disconnectFromBus(kClient);
    }
}

TEST_F(DesktopNotificationsTest, ASlowServerCostsTheEventLoopNothing) {
    _server.capabilitiesDelayMs = 1500;
    serve();
    QElapsedTimer clock;
    clock.start();
    PluginReminders& reminders = device();
    // Making the service and the reminders must not wait for the server's late answer.
    EXPECT_LT(clock.elapsed(), 500);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);
    ASSERT_TRUE(waitUntil([&] { return reminders.available(); }, 10000));
    // The loop kept turning while the answer was on its way.
    EXPECT_GT(ticks, 20);
}

}  // namespace
}  // namespace velmora

#include "desktop_notifications_test.moc"
