// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/api/server_address.h"
#include "core/api/server_bound_token_store.h"
#include "core/base/errors.h"
#include "core/storage/memory_key_value_store.h"
#include "core/tests/support/await_task.h"

namespace velmora {
namespace {

// Checks how the server address is chosen and kept, and that a sign-in token is used only with the
// server it belongs to. Every store made by the fixture's reopen() sits on the same in-memory
// preferences, so calling it again plays the part of a new start of the app. The token tests put a
// binding layer over a plain token store and look at both.
const QString kDefault = QStringLiteral("https://todo.example.org/api");
const QString kOwn = QStringLiteral("https://todo.example.net/api");
const QString kOther = QStringLiteral("http://127.0.0.1:9999/api");

class ServerAddressTest : public ::testing::Test {
protected:
    // A new store sees what earlier ones saved in the preferences, but not an address set with
    // useForThisRun().
    std::shared_ptr<ServerAddressStore> reopen() {
        return ServerAddressStore::preferences(preferences, kDefault);
    }

    std::shared_ptr<MemoryKeyValueStore> preferences = std::make_shared<MemoryKeyValueStore>();
};

TEST_F(ServerAddressTest, AChoiceLastsAcrossStartsAndOneForThisRunDoesNot) {
    EXPECT_EQ(reopen()->current(), kDefault);
    // The trailing slash is dropped on the way in, so the stored address equals kOwn.
    reopen()->choose(kOwn + QStringLiteral("/"));
    EXPECT_EQ(reopen()->current(), kOwn);

    auto thisRun = reopen();
    thisRun->useForThisRun(kOther);
    EXPECT_EQ(thisRun->current(), kOther);
    EXPECT_EQ(reopen()->current(), kOwn);
    // Plain http is accepted for the loopback address in kOther but refused for a host name like
    // this one.
    EXPECT_THROW(thisRun->useForThisRun(QStringLiteral("http://todo.example.net/api")),
                 FormatException);
    EXPECT_THROW(thisRun->choose(QStringLiteral("ftp://todo.example.net")), FormatException);
}

TEST_F(ServerAddressTest, AStoredAddressThatIsNoLongerAcceptedIsPassedOver) {
    // Written under the store's key directly, so the value skips the checks made on a new choice
    // and is first judged when it is read.
    preferences->setString(QString::fromLatin1(ServerAddressStore::key),
                           QStringLiteral("http://todo.example.net/api"));
    EXPECT_EQ(reopen()->current(), kDefault);
}

TEST_F(ServerAddressTest, ATokenIsOnlyUsedWithTheServerItCameFrom) {
    auto keychain = std::make_shared<MemoryTokenStore>(QStringLiteral("old-token"));
    // A sign-in from before servers could be chosen came from the build's server.
    auto servers = reopen();
    ServerBoundTokenStore tokens(keychain, servers);
    EXPECT_EQ(awaitTask(tokens.read()), QStringLiteral("old-token"));

    servers->useForThisRun(kOther);
    EXPECT_EQ(awaitTask(tokens.read()), std::nullopt);
    // Nor does signing out there remove it.
    awaitTask(tokens.remove());
    // Asks the underlying store, since the bound one would report nothing for this server either
    // way.
    EXPECT_EQ(awaitTask(keychain->read()), QStringLiteral("old-token"));

    awaitTask(tokens.write(QStringLiteral("other-token")));
    EXPECT_EQ(awaitTask(tokens.read()), QStringLiteral("other-token"));
    // The token now belongs to kOther, while a reopened store is back at the default address, so
    // it must not be handed out there.
    EXPECT_EQ(awaitTask(ServerBoundTokenStore(keychain, reopen()).read()), std::nullopt);
}

}  // namespace
}  // namespace velmora
