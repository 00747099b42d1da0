// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "core/storage/memory_key_value_store.h"
#include "core/tests/support/await_task.h"
#include "todo/features/offline/prefs_cache_store.h"
#include "todo/features/offline/todo_sync.h"
#include "todo/features/shell/loading_body.h"
#include "todo/features/shell/sync_banners.h"
#include "todo/features/tasks/task.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;

// The banners are tested in two ways: by handing showStatus() made-up situations, and by letting a
// real engine without a server change its state. The engine starts as a guest before each test and
// saves to a store in memory whose writes can be made to fail. The helper here reads the named
// direct children in the order in which they were added, so that order counts in the comparisons.
QStringList bannersShown(const QWidget& banners) {
    QStringList keys;
    for (QObject* child : banners.children()) {
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->objectName().isEmpty()) {
            keys << w->objectName();
        }
    }
    return keys;
}

// Every snapshot write fails from the moment it is armed, as on a full disk.
class ArmedStore : public MemoryKeyValueStore {
public:
    // When armed, it reports failure before the base class is reached, so the earlier value stays
    // in place.
    bool setString(const QString& key, const QString& value) override {
        return !failing && MemoryKeyValueStore::setString(key, value);
    }
    // Off at first, so the engine can start and save normally; a test arms it afterwards.
    bool failing = false;
};

class SyncBannersTest : public ::testing::Test {
protected:
    void SetUp() override { awaitTask(sync.start()); }

    // Has to stay above `sync`, whose initialiser builds its cache on this store.
    std::shared_ptr<ArmedStore> device = std::make_shared<ArmedStore>();
    TodoSync sync{nullptr, std::make_shared<PrefsCacheStore>(device), 20s,
                  QString::fromLatin1(TodoSync::guestUser)};
};

TEST_F(SyncBannersTest, ShowsBannersInOrderForEachSituation) {
    struct Case {
        SyncStatus status;
        QStringList expected;
    };
    const QString notice = QStringLiteral("Something went wrong.");
    // The status fields are guest, offline, pending count and notice, in that order.
    const Case cases[] = {
        {{false, false, 0, std::nullopt}, {}},
        {{true, false, 0, notice}, {"guest-banner", "sync-notice"}},
        {{false, true, 3, notice}, {"offline-banner", "sync-notice"}},
        {{false, true, 1, std::nullopt}, {"offline-banner"}},
    };
    SyncBanners banners(sync, [] {});
    // One widget is reused for all cases, so a banner left over from the case before would show up
    // in the list. Old banners must be gone from the children by the time showStatus() returns.
    for (const Case& c : cases) {
        banners.showStatus(c.status);
        EXPECT_EQ(bannersShown(banners), c.expected);
    }
    banners.showStatus({false, true, 1, std::nullopt});
    // A count of 1 takes the singular, "1 change".
    EXPECT_EQ(banners.findChild<QFrame*>(QStringLiteral("offline-banner"))->accessibleName(),
              QStringLiteral("You're offline. 1 change will sync when you reconnect."));
}

// A notice names a task as its owner typed it, markup included.
TEST_F(SyncBannersTest, ANoticeShowsTaskNamesAsTyped) {
    const QString notice = QStringLiteral(
        "\"<b>Pay</b> <img src=x>\" no longer exists, so your change to it was not "
        "saved.");
    SyncBanners banners(sync, [] {});
    banners.showStatus({false, false, 0, notice});
    auto* label = banners.findChild<QFrame*>(QStringLiteral("sync-notice"))->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    // As plain text, the tags in the name are shown as characters and the image is not loaded.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), notice);
}

TEST_F(SyncBannersTest, GuestSignInRunsAction) {
    int signIns = 0;
    SyncBanners banners(sync, [&] { ++signIns; });
    // showStatus() is not called here: the constructor itself has to draw the guest state of the
    // engine.
    EXPECT_EQ(bannersShown(banners), QStringList{QStringLiteral("guest-banner")});
    QTest::mouseClick(banners.findChild<QPushButton*>(QStringLiteral("guest-sign-in")),
                      Qt::LeftButton);
    EXPECT_EQ(signIns, 1);
}

TEST_F(SyncBannersTest, FailedSaveNoticeCanBeDismissedAndComesBackOnNextFailure) {
    SyncBanners banners(sync, [] {});
    ASSERT_FALSE(sync.lists().isEmpty());
    const QString listId = sync.lists().first().id();
    // Armed only after the lists are read, so the next save is the first to fail.
    device->failing = true;
    sync.save({Task(1000, listId, QStringLiteral("Milk"))});
    // The save returns before its failure is known, so the notice is awaited.
    ASSERT_TRUE(waitUntil([&] { return sync.notice().has_value(); }));
    ASSERT_EQ(bannersShown(banners),
              (QStringList{QStringLiteral("guest-banner"), QStringLiteral("sync-notice")}));
    auto* dismiss = banners.findChild<QToolButton*>(QStringLiteral("sync-notice-dismiss"));
    EXPECT_EQ(dismiss->toolTip(), QStringLiteral("Dismiss"));
    QTest::mouseClick(dismiss, Qt::LeftButton);
    // Checked without a wait: the click has to remove the notice at once and leave the guest
    // banner alone.
    EXPECT_EQ(bannersShown(banners), QStringList{QStringLiteral("guest-banner")});

    // The store still fails, so a second save has to bring the notice back although the first was
    // dismissed.
    sync.save({Task(2000, listId, QStringLiteral("Bread"))});
    ASSERT_TRUE(waitUntil([&] { return sync.notice().has_value(); }));
    EXPECT_TRUE(bannersShown(banners).contains(QStringLiteral("sync-notice")));
}

TEST_F(SyncBannersTest, LoadingBodyShowsSpinnerWithoutError) {
    LoadingBody body(sync);
    // The body is never shown, so isVisible() would be false in any case. isVisibleTo() tells
    // whether the label would appear along with the body.
    EXPECT_FALSE(body.findChild<QLabel*>(QStringLiteral("load-error"))->isVisibleTo(&body));
}

}  // namespace
}  // namespace velmora
