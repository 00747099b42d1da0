// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include "core/api/secure_token_store.h"
#include "core/tests/support/await_task.h"
#include "host/services/keychain_secure_storage.h"

namespace velmora {
namespace {

// Whether a Secret Service answers on the session bus (running or startable on demand).
bool secretServiceReachable() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) {
        return false;
    }
    const QString name = QStringLiteral("org.freedesktop.secrets");
    return bus.interface()->isServiceRegistered(name).value() ||
           bus.interface()->activatableServiceNames().value().contains(name);
}

TEST(SecureTokenStoreTest, KeepsTheTokenInTheDesktopKeychain) {
    if (!secretServiceReachable()) {
        GTEST_SKIP() << "no Secret Service on the D-Bus session bus (headless machine)";
    }
    // A service name of its own, so a real user's sign-in is never touched.
    const QString service = QStringLiteral("Velmora Todo tests");
    auto storage = std::make_shared<KeychainSecureStorage>(service);
    SecureTokenStore store(storage);
    EXPECT_EQ(store.key(), QStringLiteral("velmora.auth_token"));

    awaitTask(store.write(QStringLiteral("tok-keychain")));
    if (storage->inMemory()) {
        GTEST_SKIP() << "the Secret Service refused to store (locked or no default collection)";
    }
    // A second store reads what the first wrote: it is in the keychain, not in memory.
    SecureTokenStore other(std::make_shared<KeychainSecureStorage>(service));
    EXPECT_EQ(awaitTask(other.read()), QStringLiteral("tok-keychain"));

    awaitTask(store.remove());
    EXPECT_EQ(awaitTask(other.read()), std::nullopt);
}

}  // namespace
}  // namespace velmora
