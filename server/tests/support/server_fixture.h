// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "server/tests/support/api_client.h"
#include "server/tests/support/server_process.h"
#include "server/tests/support/test_database.h"

namespace velmora::server::testing {

/// A fresh server with an empty database for every test, on the store of the test's parameter.
/// Suites run on both stores with INSTANTIATE_TEST_SUITE_P(Stores, Suite, bothStores(),
/// storeName).
class ServerTest : public ::testing::TestWithParam<StoreKind> {
protected:
    ApiClient client(const std::string& token = {}) { return ApiClient(server.port(), token); }
    ApiClient client(const Account& account) { return ApiClient(server.port(), account.token); }

    Account signUp(const std::string& name) {
        return registerAccount(server.port(), name + "@example.com");
    }

    /// Pushes tasks and expects them to be accepted; gives the stored tasks.
    Json push(const Account& account, const Json& tasks) {
        const auto reply = client(account).post("/v1/todo/changes", Json{{"tasks", tasks}});
        EXPECT_EQ(reply.status, 200) << reply.text;
        return reply.body["tasks"];
    }

    Json sync(const Account& account, const std::string& query = {}) {
        const auto reply = client(account).get("/v1/todo/sync" + query);
        EXPECT_EQ(reply.status, 200) << reply.text;
        return reply.body;
    }

    Json createList(const Account& account, const std::string& name) {
        const auto reply = client(account).post("/v1/todo/lists", Json{{"name", name}});
        EXPECT_EQ(reply.status, 200) << reply.text;
        return reply.body;
    }

    Json share(const Account& owner, const std::string& listId, const std::string& email) {
        const auto reply =
            client(owner).post("/v1/todo/lists/" + listId + "/members", Json{{"email", email}});
        EXPECT_EQ(reply.status, 200) << reply.text;
        return reply.body;
    }

    TestDatabase database{GetParam()};
    ServerProcess server{database.location()};
};

/// The element of a JSON array whose key has the value, or null.
inline Json findBy(const Json& array, const std::string& key, const Json& value) {
    for (const auto& item : array) {
        if (item.contains(key) && item[key] == value) {
            return item;
        }
    }
    return nullptr;
}

}  // namespace velmora::server::testing
