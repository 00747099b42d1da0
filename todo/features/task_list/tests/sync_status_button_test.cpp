// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QTcpServer>
#include <QTcpSocket>

#include "auth/session/session_providers.h"
#include "core/api/api_providers.h"
#include "core/tests/support/reference_server.h"
#include "todo/features/shell/sync_status_button.h"
#include "todo/features/task_list/tests/screen_fixture.h"

namespace velmora {
namespace {

// Drives the sync status button on the real task list page and compares its visible text,
// accessible texts, tooltip and width with what the sync engine reports. The tests put the engine
// in three states: a guest without a server, an account on a ReferenceServer, and an account on
// FailingServer, a local socket that answers with a 500. Each of them starts the engine first and
// opens the page after it, then moves the fixture's clock, clicks or resizes. The last test needs
// no window and asks the button's static account line of a bare provider container.
class SyncStatusTest : public testing::ScreenFixture {
protected:
    SyncStatusButton* status() const { return find<SyncStatusButton>("sync-status"); }
};

TEST_F(SyncStatusTest, TheGuestSeesItsListsStayOnTheDeviceInAWideAndANarrowBar) {
    startEngine();
    open(QStringLiteral("/"), 1200);
    ASSERT_NE(status(), nullptr);
    EXPECT_EQ(status()->accessibleName(), QStringLiteral("Sync status"));
    EXPECT_EQ(status()->accessibleDescription(), QStringLiteral("On this device only"));
    EXPECT_EQ(status()->text(), QStringLiteral("On this device only"));
    EXPECT_FALSE(status()->compact());
    // The tooltip is made when asked for: the status, then who is signed in where.
    QHelpEvent ask(QEvent::ToolTip, QPoint(4, 4), status()->mapToGlobal(QPoint(4, 4)));
    // sendEvent() delivers before it returns, so the tooltip can be read on the next line and the
    // event may live on the stack.
    QCoreApplication::sendEvent(status(), &ask);
    EXPECT_EQ(status()->toolTip(),
              QStringLiteral("On this device only\nYour lists are kept on this device only."));

    // The open window is narrowed instead of a new one being opened, so the change to compact has
    // to come from the resize itself.
    window->resize(420, 720);
    settle();
    EXPECT_TRUE(status()->compact());
    EXPECT_TRUE(status()->isVisible());
}

TEST_F(SyncStatusTest, ClickingSyncsNowAndTheAgeMovesOnWithTheClock) {
    ReferenceServer server;
    startEngine(QStringLiteral("ana"), server.baseUrl(),
                server.registerUser(QStringLiteral("ana@example.com")));
    open(QStringLiteral("/"), 1200);
    EXPECT_EQ(status()->statusText(), QStringLiteral("Synced just now"));

    // Nothing waits here: the fixture's clock jumps by 3 * 60 = 180 seconds, and refresh() has the
    // button work out the age again, now 3 min.
    now = now.addSecs(3 * 60);
    status()->refresh();
    EXPECT_EQ(status()->accessibleDescription(), QStringLiteral("Synced 3 min ago"));

    clickButton(QStringLiteral("sync-status"));
    EXPECT_EQ(status()->statusText(), QStringLiteral("Syncing…"));
    ASSERT_TRUE(waitUntil([&] { return !sync->syncing(); }));
    // The clock still stands three minutes later than at the first sync, so "just now" proves that
    // the click recorded a new sync time.
    EXPECT_EQ(status()->statusText(), QStringLiteral("Synced just now"));
}

// A server that fails every request with `reason`, as a server of the user's choice may.
class FailingServer {
public:
    // Only EXPECT works here, since the ASSERT macros return from the function and cannot be used
    // in a constructor. No port is given, so the system picks a free one.
    explicit FailingServer(const QByteArray& reason) {
        EXPECT_TRUE(_listener.listen(QHostAddress::LocalHost));
        // `reason` is captured by value because the handlers run later from the event loop, when
        // the caller's argument may be gone.
        QObject::connect(&_listener, &QTcpServer::newConnection, [this, reason] {
            // One signal can stand for several waiting connections, so the queue is drained each
            // time.
            while (QTcpSocket* socket = _listener.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, reason] {
                    if (!socket->readAll().contains("\r\n\r\n")) {
                        return;
                    }
                    // `reason` goes into the JSON string as it is, so a caller must pass it
                    // already escaped: a line break has to arrive as backslash and n.
                    const QByteArray body =
                        R"({"error":{"code":"internal","message":")" + reason + R"("}})";
                    socket->write(
                        "HTTP/1.1 500 Internal Server Error\r\nContent-Type: "
                        "application/json\r\nConnection: close\r\nContent-Length: " +
                        QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    // Closes only after the pending bytes are written, so the reply is not cut
                    // short. The socket is a child of the listener and is freed with it at the
                    // latest.
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString baseUrl() const {
        return QStringLiteral("http://127.0.0.1:%1/api").arg(_listener.serverPort());
    }

private:
    QTcpServer _listener;
};

TEST_F(SyncStatusTest, ALongReasonIsCutToOneLineAndReadInFull) {
    // The doubled backslash sends the two characters \n, which the JSON parser on the client turns
    // into the real line break expected in `full`.
    const QByteArray reason = "Terms & conditions changed:\\n" + QByteArray(300, 'x');
    FailingServer server(reason);
    // Any token will do, as the server fails every request without looking at it.
    startEngine(QStringLiteral("ana"), server.baseUrl(), QStringLiteral("token"));
    open(QStringLiteral("/"), 1200);
    const QString full = QStringLiteral("Sync failed: Terms & conditions changed:\n") +
                         QString(300, QLatin1Char('x'));
    ASSERT_EQ(status()->statusText(), full);
    EXPECT_EQ(status()->accessibleDescription(), full);
    // Shown as written ("&" is no shortcut), on one line, leaving the bar to the title.
    const QString shown = status()->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
    // The line break after "changed:" has become a space here, while statusText() and the
    // accessible description keep it.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Sync failed: Terms & conditions changed: x")))
        << shown.toStdString();
    EXPECT_FALSE(shown.contains(QLatin1Char('\n')));
    // The text has over 300 characters and the window is 1200 wide, so the button stays under 400
    // only if it cuts the text.
    EXPECT_LT(status()->width(), 400);
}

TEST(SyncStatusAccount, NamesTheSignedInAddressAndTheServer) {
    ReferenceServer server;
    ProviderContainer container{
        {tokenStoreProvider.overrideWithValue(std::make_shared<MemoryTokenStore>()),
         apiBaseUrlProvider.overrideWithValue(server.baseUrl())}};
    container.read(authProvider);
    // The session status begins as Unknown; the guest choice is made only after it has settled.
    ASSERT_TRUE(
        waitUntil([&] { return container.read(authProvider).status != AuthStatus::Unknown; }));
    container.notifier(authProvider).continueAsGuest();
    EXPECT_EQ(SyncStatusButton::accountOf(container),
              QStringLiteral("Your lists are kept on this device only."));

    // The same container goes from guest to signed in, so the account line must follow the session
    // and not keep its first answer.
    awaitTask(
        container.notifier(authProvider)
            .registerUser(QStringLiteral("ana@example.com"), QStringLiteral("correct horse")));
    EXPECT_EQ(SyncStatusButton::accountOf(container),
              QStringLiteral("Signed in as ana@example.com on ") + server.baseUrl());
}

}  // namespace
}  // namespace velmora
