// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QHelpEvent>

#include "auth/session/session_providers.h"
#include "core/api/api_providers.h"
#include "core/tests/support/reference_server.h"
#include "todo/features/task_list/sync_status_button.h"
#include "todo/features/task_list/tests/screen_fixture.h"

namespace velmora {
namespace {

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
    QCoreApplication::sendEvent(status(), &ask);
    EXPECT_EQ(status()->toolTip(),
              QStringLiteral("On this device only\nYour lists are kept on this device only."));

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

    now = now.addSecs(3 * 60);
    status()->refresh();
    EXPECT_EQ(status()->accessibleDescription(), QStringLiteral("Synced 3 min ago"));

    clickButton(QStringLiteral("sync-status"));
    EXPECT_EQ(status()->statusText(), QStringLiteral("Syncing…"));
    ASSERT_TRUE(waitUntil([&] { return !sync->syncing(); }));
    EXPECT_EQ(status()->statusText(), QStringLiteral("Synced just now"));
}

TEST(SyncStatusAccount, NamesTheSignedInAddressAndTheServer) {
    ReferenceServer server;
    ProviderContainer container{
        {tokenStoreProvider.overrideWithValue(std::make_shared<MemoryTokenStore>()),
         apiBaseUrlProvider.overrideWithValue(server.baseUrl())}};
    container.read(authProvider);
    ASSERT_TRUE(
        waitUntil([&] { return container.read(authProvider).status != AuthStatus::Unknown; }));
    container.notifier(authProvider).continueAsGuest();
    EXPECT_EQ(SyncStatusButton::accountOf(container),
              QStringLiteral("Your lists are kept on this device only."));

    awaitTask(
        container.notifier(authProvider)
            .registerUser(QStringLiteral("ana@example.com"), QStringLiteral("correct horse")));
    EXPECT_EQ(SyncStatusButton::accountOf(container),
              QStringLiteral("Signed in as ana@example.com on ") + server.baseUrl());
}

}  // namespace
}  // namespace velmora
