// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QLabel>
#include <QPushButton>

#include "core/api/api_providers.h"
#include "core/api/server_address.h"
#include "core/base/errors.h"
#include "core/platform/launch_options.h"
#include "core/platform/preferences_service.h"
#include "core/storage/memory_key_value_store.h"
#include "core/tests/support/event_loop.h"
#include "core/theme/theme_mode_provider.h"
#include "core/widgets/provider_scope.h"
#include "todo/app_router.h"
#include "todo/main.h"
#include "todo/velmora_todo_app.h"

namespace velmora {
namespace {

// Runs the program's start against small host doubles and checks which root widget comes out and
// what its providers hold. Some tests build the scope directly with createAppScope; others call
// main with a RecordingEngine, whose registry decides which services the host offers. failureOf
// reads a provider and returns the message of the UnimplementedError it throws, or an empty text
// when the read succeeds.
template <class P>
QString failureOf(ProviderContainer& container, const P& provider) {
    try {
        container.read(provider);
    } catch (const UnimplementedError& e) {
        return e.message();
    }
    return {};
}

// A container without overrides has to fail with the provider's name, so that a forgotten entry in
// appOverrides is easy to find.
TEST(StartupTest, ProvidersWithoutUsableDefaultNameTheMissingOverride) {
    ProviderContainer container;
    EXPECT_EQ(failureOf(container, tokenStoreProvider),
              QStringLiteral("The app must override tokenStoreProvider."));
    EXPECT_EQ(failureOf(container, apiBaseUrlProvider),
              QStringLiteral("The app must override apiBaseUrlProvider."));
}

// The theme has no override here and still works, starting from System. Choosing Dark then reaches
// the root view that is already built, without a new start.
TEST(StartupTest, ScopeWithOnlyTheRequiredOverridesRunsInMemory) {
    auto scope = createAppScope({
        tokenStoreProvider.overrideWithValue(std::make_shared<MemoryTokenStore>()),
        apiBaseUrlProvider.overrideWithValue(QStringLiteral("http://127.0.0.1:1/api")),
    });
    // createAppScope returns a plain QWidget, so the tests cast it back to reach the container.
    auto& container = static_cast<ProviderScope&>(*scope).container();
    EXPECT_EQ(container.read(themeModeProvider), ThemeMode::System);
    container.notifier(themeModeProvider).choose(ThemeMode::Dark);
    auto* app = scope->findChild<VelmoraTodoApp*>();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->brightness(), Brightness::Dark);
    EXPECT_EQ(app->windowTitle(), QStringLiteral("Velmora Todo"));
}

TEST(StartupTest, FirstStartShowsSplashThenSignIn) {
    auto scope = createAppScope({
        tokenStoreProvider.overrideWithValue(std::make_shared<MemoryTokenStore>()),
        apiBaseUrlProvider.overrideWithValue(QStringLiteral("http://127.0.0.1:1/api")),
    });
    auto& container = static_cast<ProviderScope&>(*scope).container();
    auto router = container.read(routerProvider);
    // While the session is still unknown, the start address "/" is kept as the splash target,
    // encoded as "%2F".
    EXPECT_EQ(router->location().toString(), QStringLiteral("/splash?to=%2F"));
    // The token store is empty, so the session check ends signed out; it finishes later, hence the
    // wait.
    ASSERT_TRUE(waitUntil([&] { return router->location().path() == QStringLiteral("/login"); }));
}

// Counts what the library asks of the host.
class RecordingEngine : public AppEngine {
public:
    const PlatformRegistry& registry() const override { return _registry; }
    // Takes ownership as a host would, but keeps the widget for inspection instead of showing it.
    void present(std::unique_ptr<QWidget> root) override { presented = std::move(root); }
    // Open to the tests, which register their services here before they call main.
    PlatformRegistry _registry;
    std::unique_ptr<QWidget> presented;
};

class MemoryPreferences : public PreferencesService {
public:
    QCoro::Task<std::shared_ptr<KeyValueStore>> open() override {
        ++opened;
        co_return store;
    }
    // Created together with the service, so a test can fill it before main opens it.
    std::shared_ptr<MemoryKeyValueStore> store = std::make_shared<MemoryKeyValueStore>();
    int opened = 0;
};

TEST(StartupTest, MainOpensPreferencesThenPresentsRootViewWithStoredTheme) {
    RecordingEngine engine;
    auto preferences = std::make_shared<MemoryPreferences>();
    // Stored before the start, as if an earlier run had chosen it.
    preferences->store->setString(QStringLiteral("theme_mode"), QStringLiteral("dark"));
    engine._registry.registerService(PreferencesService::channel, preferences);

    auto task = velmora::main(engine);
    // main is a coroutine, so the test waits for the root widget instead of expecting it as soon
    // as the call returns.
    ASSERT_TRUE(waitUntil([&] { return engine.presented != nullptr; }));
    // One opening has to serve all the stores, so that they share the same data.
    EXPECT_EQ(preferences->opened, 1);
    auto& container = static_cast<ProviderScope&>(*engine.presented).container();
    EXPECT_EQ(container.read(themeModeProvider), ThemeMode::Dark);
    EXPECT_TRUE(container.read(apiBaseUrlProvider).endsWith(QStringLiteral("/api")));
    EXPECT_NE(container.read(tokenStoreProvider), nullptr);
}

TEST(StartupTest, AServerGivenForThisRunGoesBeforeTheChosenOneWithoutReplacingIt) {
    RecordingEngine engine;
    auto preferences = std::make_shared<MemoryPreferences>();
    // Opening hands the store over.
    const std::shared_ptr<KeyValueStore> stored = preferences->store;
    // Stands for a server the user chose in an earlier run.
    stored->setString(QString::fromLatin1(ServerAddressStore::key),
                      QStringLiteral("https://todo.example.net/api"));
    engine._registry.registerService(PreferencesService::channel, preferences);
    engine._registry.registerService(
        LaunchOptions::channel,
        std::make_shared<LaunchOptions>(QStringLiteral("http://127.0.0.1:9/api")));
    auto task = velmora::main(engine);
    ASSERT_TRUE(waitUntil([&] { return engine.presented != nullptr; }));
    auto& container = static_cast<ProviderScope&>(*engine.presented).container();
    // The launch address wins for this run, while the check after it finds the stored choice
    // unchanged.
    EXPECT_EQ(container.read(apiBaseUrlProvider), QStringLiteral("http://127.0.0.1:9/api"));
    EXPECT_EQ(stored->getString(QString::fromLatin1(ServerAddressStore::key)),
              QStringLiteral("https://todo.example.net/api"));
}

class UnopenablePreferences : public PreferencesService {
public:
    QCoro::Task<std::shared_ptr<KeyValueStore>> open() override {
        throw StorageException(QStringLiteral("database is locked"));
        // This is not reached, but it makes the function a coroutine, so the exception comes out
        // when the result is awaited.
        co_return std::shared_ptr<KeyValueStore>();
    }
};

// Running on in memory would lose every change at exit without a word.
TEST(StartupTest, PreferencesThatCannotOpenShowWhyInsteadOfTheApp) {
    RecordingEngine engine;
    engine._registry.registerService(PreferencesService::channel,
                                     std::make_shared<UnopenablePreferences>());

    auto task = velmora::main(engine);
    ASSERT_TRUE(waitUntil([&] { return engine.presented != nullptr; }));
    // The object name tells the error page from the app, and the failed cast below confirms that
    // no provider scope was presented.
    EXPECT_EQ(engine.presented->objectName(), QStringLiteral("startup-error"));
    EXPECT_EQ(dynamic_cast<ProviderScope*>(engine.presented.get()), nullptr);
    auto* reason = engine.presented->findChild<QLabel*>(QStringLiteral("startup-error-reason"));
    ASSERT_NE(reason, nullptr);
    // The exception's message has to reach the page word for word.
    EXPECT_EQ(reason->text(), QStringLiteral("database is locked"));
    EXPECT_NE(engine.presented->findChild<QPushButton*>(QStringLiteral("startup-error-quit")),
              nullptr);
}

TEST(StartupTest, ChosenThemeModeIsStoredUnderItsName) {
    auto store = std::make_shared<MemoryKeyValueStore>();
    ProviderContainer container(
        {themeModeStoreProvider.overrideWithValue(ThemeModeStore::preferences(store))});
    container.notifier(themeModeProvider).choose(ThemeMode::Light);
    EXPECT_EQ(store->getString(QStringLiteral("theme_mode")), QStringLiteral("light"));
    // A value that names no known mode, such as "sepia", is read as System instead of failing. The
    // store object is new, so nothing kept from the earlier choice can answer.
    store->setString(QStringLiteral("theme_mode"), QStringLiteral("sepia"));
    EXPECT_EQ(ThemeModeStore::preferences(store)->read(), ThemeMode::System);
}

}  // namespace
}  // namespace velmora
