// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/platform/file_dialog_service.h"
#include "core/platform/link_opener_service.h"
#include "core/platform/notification_service.h"
#include "core/platform/preferences_service.h"
#include "core/platform/secure_storage.h"
#include "core/platform/version_info_service.h"
#include "core/tests/support/await_task.h"
#include "core/tests/support/event_loop.h"
#include "host/engine_view.h"
#include "host/main_window.h"
#include "host/services/sqlite_preferences_service.h"
#include "todo/velmora_todo_app.h"

namespace velmora {
namespace {

// Checks the host's assembled parts: the main window, the platform services registered in its
// engine view, and the preferences store. The window tests build a real MainWindow, so a
// QApplication must exist before they run, and the root view is awaited through the event loop
// after show(). The preferences test needs no window and keeps its database in a temporary folder.
TEST(HostTest, RegistersTheSixServicesInOrder) {
    MainWindow window;
    const PlatformRegistry& registry = window.engineView().registry();
    const QStringList expected{
        QString::fromLatin1(FileDialogService::channel),
        QString::fromLatin1(NotificationService::channel),
        QString::fromLatin1(SecureStorage::channel),
        QString::fromLatin1(VersionInfoService::channel),
        QString::fromLatin1(PreferencesService::channel),
        QString::fromLatin1(LinkOpenerService::channel),
    };
    // Lists are compared in order, so registering the same services in another sequence fails too.
    EXPECT_EQ(registry.channels(), expected);
    EXPECT_NE(registry.find<SecureStorage>(), nullptr);
    EXPECT_EQ(registry.find<LinkOpenerService>() == nullptr, false);
}

TEST(HostTest, WindowKeepsItsFrameAndShowsTheRootView) {
    MainWindow window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Velmora Todo"));
    EXPECT_EQ(window.size(), QSize(960, 720));
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.engineView().rootView() != nullptr; }));
    EXPECT_NE(window.findChild<VelmoraTodoApp*>(), nullptr);
    // The size is checked again once the root view is there, to show that the content doesn't
    // resize the window.
    EXPECT_EQ(window.size(), QSize(960, 720));
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

TEST(HostTest, PreferencesServiceGivesTheSameStoreEveryTime) {
    QTemporaryDir dir;
    SqlitePreferencesService service(dir.filePath(QStringLiteral("prefs.sqlite")));
    auto first = awaitTask(service.open());
    auto second = awaitTask(service.open());
    // Checked first, since two null results would also compare equal.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace velmora
