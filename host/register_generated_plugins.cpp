// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/register_generated_plugins.h"

#include "core/storage/sqlite_key_value_store.h"
#include "host/services/desktop_link_opener.h"
#include "host/services/desktop_notification_service.h"
#include "host/services/dialog_file_service.h"
#include "host/services/host_version_info.h"
#include "host/services/keychain_secure_storage.h"
#include "host/services/sqlite_preferences_service.h"

namespace velmora {

// Fills the registry with the host's implementations, each under the channel of the interface it
// implements, so a service is looked up without naming the host class. MainWindow calls this
// before EngineView::start(), and main() adds its own two services once the window is built.
void registerGeneratedPlugins(PlatformRegistry& registry) {
    registry.registerService(FileDialogService::channel, std::make_shared<DialogFileService>());
    registry.registerService(NotificationService::channel,
                             std::make_shared<DesktopNotificationService>());
    registry.registerService(SecureStorage::channel, std::make_shared<KeychainSecureStorage>());
    registry.registerService(VersionInfoService::channel, std::make_shared<HostVersionInfo>());
    // Only the path is settled here; the database is opened at the first call of open().
    registry.registerService(
        PreferencesService::channel,
        std::make_shared<SqlitePreferencesService>(SqliteKeyValueStore::defaultPath()));
    registry.registerService(LinkOpenerService::channel, std::make_shared<DesktopLinkOpener>());
}

}  // namespace velmora
