// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/main.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include "auth/session/session_providers.h"
#include "core/api/api_base_url.h"
#include "core/api/api_providers.h"
#include "core/api/secure_token_store.h"
#include "core/api/server_address.h"
#include "core/api/server_bound_token_store.h"
#include "core/base/errors.h"
#include "core/navigation/last_location_provider.h"
#include "core/platform/file_dialog_provider.h"
#include "core/platform/launch_options.h"
#include "core/platform/link_opener_service.h"
#include "core/platform/preferences_service.h"
#include "core/platform/task_requests.h"
#include "core/storage/memory_key_value_store.h"
#include "core/storage/preferences_store_provider.h"
#include "core/theme/theme_mode_provider.h"
#include "core/widgets/enter_press_guard.h"
#include "core/widgets/linked_text.h"
#include "core/widgets/provider_scope.h"
#include "core/widgets/wheel_focus_guard.h"
#include "todo/features/reminders/plugin_reminders.h"
#include "todo/features/reminders/reminder_store.h"
#include "todo/features/shell/recognise_dates_store.h"
#include "todo/features/task_list/collapsed_groups_provider.h"
#include "todo/outside_tasks.h"
#include "todo/startup_error_page.h"
#include "todo/velmora_todo_app.h"

// Builds what the program needs before its first page and hands one root widget to the engine. The
// preferences are opened first, because the server addresses, the user cache, the theme mode and
// other stores are built over that one store. The addresses follow, then the token store bound to
// them, and all of it goes as overrides into the container that the root scope owns. When opening
// the preferences throws StorageException, none of this is built and an error page is presented
// instead.
Q_LOGGING_CATEGORY(lcStartup, "velmora.startup")

namespace velmora {

// The memory store is only for a host that registers no preferences service. When a service is
// there but fails to open, its exception goes through to the caller, so a failure does not quietly
// become a store that forgets everything at exit.
QCoro::Task<std::shared_ptr<KeyValueStore>> openPreferences(const PlatformRegistry& registry) {
    if (auto service = registry.find<PreferencesService>()) {
        co_return co_await service->open();
    }
    co_return std::make_shared<MemoryKeyValueStore>();
}

std::shared_ptr<TokenStore> makeTokenStore(const PlatformRegistry& registry) {
    if (auto storage = registry.find<SecureStorage>()) {
        return std::make_shared<SecureTokenStore>(
            storage, QString::fromLatin1(SecureTokenStore::defaultKey));
    }
    qCWarning(lcStartup) << "no secure storage: the sign-in token lasts until the program ends";
    return std::make_shared<MemoryTokenStore>();
}

std::shared_ptr<ServerAddressStore> makeServerAddresses(std::shared_ptr<KeyValueStore> preferences,
                                                        const PlatformRegistry& registry) {
    auto servers = ServerAddressStore::preferences(std::move(preferences), resolveApiBaseUrl());
    // Launch options can be registered without a server, so both are checked before the address is
    // read.
    if (const auto launch = registry.find<LaunchOptions>(); launch && launch->server()) {
        // The address holds for this run only and leaves the stored choice as it is, so a later
        // start without the option uses that choice again.
        servers->useForThisRun(*launch->server());
    }
    return servers;
}

std::vector<ProviderOverride> appOverrides(std::shared_ptr<TokenStore> tokenStore,
                                           std::shared_ptr<KeyValueStore> preferences,
                                           const PlatformRegistry& registry,
                                           std::shared_ptr<ServerAddressStore> servers) {
    // Several entries take `preferences`, so it is copied each time. A braced list is evaluated in
    // order, and a move in one entry would leave the entries after it with a null pointer.
    return {
        tokenStoreProvider.overrideWithValue(std::move(tokenStore)),
        serverAddressStoreProvider.overrideWithValue(std::move(servers)),
        apiBaseUrlFollowingServerAddress(),
        userCacheProvider.overrideWithValue(UserCache::preferences(preferences)),
        lastLocationProvider.overrideWithValue(LastLocation::preferences(preferences)),
        collapsedGroupsStoreProvider.overrideWithValue(
            CollapsedGroupsStore::preferences(preferences)),
        preferencesStoreProvider.overrideWithValue(preferences),
        themeModeStoreProvider.overrideWithValue(ThemeModeStore::preferences(preferences)),
        reminderDeviceProvider.overrideWithValue(makeReminderDevice(registry)),
        reminderStoreProvider.overrideWithValue(ReminderStore::preferences(preferences)),
        recogniseDatesStoreProvider.overrideWithValue(
            RecogniseDatesStore::preferences(preferences)),
        linkOpenerProvider.overrideWithValue(linkOpenerFor(registry.find<LinkOpenerService>())),
        fileDialogServiceProvider.overrideWithValue(registry.find<FileDialogService>()),
    };
}

std::unique_ptr<QWidget> createAppScope(std::vector<ProviderOverride> overrides) {
    auto container = std::make_unique<ProviderContainer>(std::move(overrides));
    return std::make_unique<ProviderScope>(
        std::move(container),
        [](ProviderContainer& c, QWidget* parent) { return new VelmoraTodoApp(c, parent); });
}

QCoro::Task<void> main(AppEngine& engine) {
    // Both guards go on the application object, which must therefore exist before this coroutine
    // starts.
    WheelFocusGuard::install(QCoreApplication::instance());
    EnterPressGuard::install(QCoreApplication::instance());
    const PlatformRegistry& registry = engine.registry();
    std::shared_ptr<KeyValueStore> preferences;
    std::optional<QString> failure;
    try {
        preferences = co_await openPreferences(registry);
    } catch (const StorageException& e) {
        // Only StorageException leads to the error page; other exceptions travel on through the
        // returned task.
        failure = e.message();
    }
    if (failure) {
        qCCritical(lcStartup) << "the device preferences cannot be opened:" << *failure;
        engine.present(std::make_unique<StartupErrorPage>(*failure));
        co_return;
    }
    std::shared_ptr<ServerAddressStore> servers = makeServerAddresses(preferences, registry);
    // `servers` is copied here and moved only in the next statement, so the token store and the
    // providers share one address store.
    auto tokenStore = std::make_shared<ServerBoundTokenStore>(makeTokenStore(registry), servers);
    auto scope = createAppScope(
        appOverrides(std::move(tokenStore), preferences, registry, std::move(servers)));
    if (const auto requests = registry.find<TaskRequests>()) {
        // The cast holds because createAppScope always builds a ProviderScope and only returns it
        // as a QWidget.
        auto& app = static_cast<ProviderScope&>(*scope);
        // A child of the root view, which goes before the container it reads.
        new OutsideTasks(app.container(), requests, app.child());
    }
    // This gives the scope away, so whatever needs its container has to be attached before.
    engine.present(std::move(scope));
}

}  // namespace velmora
