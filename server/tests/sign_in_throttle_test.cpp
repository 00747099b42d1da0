// SPDX-License-Identifier: GPL-3.0-or-later
#include <chrono>
#include <thread>

#include "server/service/sign_in_throttle.h"
#include "server/tests/support/server_fixture.h"

namespace velmora::server::testing {
namespace {

constexpr std::int64_t minute = 60 * 1000;

class SignInThrottleRules : public ::testing::Test {
protected:
    void failTimes(int count, const std::string& account = "ann",
                   const std::string& address = "a") {
        for (int i = 0; i < count; ++i) {
            throttle.recordFailure(account, address);
        }
    }

    std::int64_t now = 0;
    SignInThrottle throttle{[this] { return now; }};
};

TEST_F(SignInThrottleRules, BackOffDoublesFromTheFifthFailureUpToAQuarterOfAnHour) {
    struct Step {
        int failures;
        std::int64_t wait;
    };
    const Step steps[] = {{4, 0},          {1, minute},      {1, 2 * minute},  {1, 4 * minute},
                          {1, 8 * minute}, {1, 15 * minute}, {20, 15 * minute}};
    for (const auto& [failures, wait] : steps) {
        failTimes(failures);
        EXPECT_EQ(throttle.waitMillis("ann", "a"), wait);
    }
    now += 15 * minute;
    EXPECT_EQ(throttle.waitMillis("ann", "a"), 0);
}

TEST_F(SignInThrottleRules, AccountsAndAddressesBackOffApart) {
    // Four failures each on two accounts from one address: the address has failed eight times.
    failTimes(4, "ann", "shared");
    failTimes(4, "bob", "shared");
    EXPECT_GT(throttle.waitMillis("carol", "shared"), 0);
    EXPECT_EQ(throttle.waitMillis("ann", "elsewhere"), 0);
    // Failures on one account from many addresses.
    for (int i = 0; i < 5; ++i) {
        failTimes(1, "dave", "address " + std::to_string(i));
    }
    EXPECT_EQ(throttle.waitMillis("dave", "new address"), minute);
}

TEST_F(SignInThrottleRules, FailuresAQuarterOfAnHourApartStartAfresh) {
    for (int i = 0; i < 10; ++i) {
        failTimes(1);
        now += 15 * minute + 1;
    }
    EXPECT_EQ(throttle.waitMillis("ann", "a"), 0);
}

TEST_F(SignInThrottleRules, SuccessClearsTheAccountButNotTheAddress) {
    failTimes(5);
    throttle.recordSuccess("ann");
    EXPECT_EQ(throttle.waitMillis("ann", "b"), 0);
    EXPECT_EQ(throttle.waitMillis("ann", "a"), minute);
}

using SignInAttack = ServerTest;

TEST_P(SignInAttack, FortyWrongPasswordsAreThrottledWhileOthersAreServed) {
    const auto ann = signUp("ann");
    const auto bob = signUp("bob");
    const Json wrong{{"email", "ann@example.com"}, {"password", "not the password"}};
    const auto residentBefore = server.residentKiB();
    std::vector<int> statuses;
    httplib::Client attacker("127.0.0.1", server.port());
    attacker.set_read_timeout(30, 0);
    for (int i = 0; i < 40; ++i) {
        const auto reply = attacker.Post("/api/v1/auth/login", wrong.dump(), "application/json");
        ASSERT_TRUE(reply);
        statuses.push_back(reply->status);
        if (i == 39) {
            EXPECT_EQ(reply->status, 429);
            EXPECT_EQ(reply->get_header_value("Retry-After"), "60");
            const auto error = parseJson(reply->body)["error"];
            EXPECT_EQ(error["code"], "too_many_attempts");
            EXPECT_EQ(error["message"], "Too many attempts. Try again in 1 minute.");
        }
        // A signed-in user is served while the attack goes on.
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(client(bob).get("/v1/me").status, 200);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    }
    EXPECT_LT(server.residentKiB(), residentBefore + 20 * 1024);
    EXPECT_EQ(std::count(statuses.begin(), statuses.begin() + 5, 401), 5);
    EXPECT_EQ(std::count(statuses.begin() + 5, statuses.end(), 429), 35);
    // The right password is refused too during the back-off.
    const auto right = client().post(
        "/v1/auth/login", Json{{"email", "ann@example.com"}, {"password", testPassword}});
    EXPECT_EQ(right.status, 429);
    EXPECT_EQ(client(ann).get("/v1/me").status, 200);
}

// Behind a load balancer every connection comes from the balancer: the address that backs off
// must be the client's, which only a trusted balancer may name, in the last entry it added.
TEST(SignInThrottleAddresses, ATrustedBalancerNamesTheClient) {
    struct Case {
        std::vector<std::string> arguments;
        int otherClient;
    };
    const Case cases[] = {
        {{"--trusted-proxy", "127.0.0.1"}, 200},
        // Dual-stack: the balancer's IPv4 address comes as ::ffff:127.0.0.1.
        {{"--host", "::", "--public", "--trusted-proxy", "127.0.0.1"}, 200},
        {{}, 429},
    };
    for (const auto& [arguments, otherClient] : cases) {
        ServerProcess server({}, arguments);
        registerAccount(server.port(), "carol@example.com");
        httplib::Client client("127.0.0.1", server.port());
        const auto login = [&](const std::string& email, const std::string& password,
                               const std::string& forwardedFor) {
            const Json body{{"email", email}, {"password", password}};
            return client
                .Post("/api/v1/auth/login", {{"X-Forwarded-For", forwardedFor}}, body.dump(),
                      "application/json")
                ->status;
        };
        // Five accounts, one failure each, from one client: that client backs off.
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(
                login("user" + std::to_string(i) + "@example.com", "wrong password", "10.0.0.1"),
                401);
        }
        const auto trusted = arguments.empty() ? "untrusted" : "trusted";
        EXPECT_EQ(login("carol@example.com", testPassword, "10.0.0.2"), otherClient) << trusted;
        EXPECT_EQ(login("carol@example.com", testPassword, "10.0.0.1"), 429) << trusted;
        // An entry the client wrote itself before the balancer's changes nothing.
        EXPECT_EQ(login("carol@example.com", testPassword, "10.0.0.2, 10.0.0.1"), 429) << trusted;
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, SignInAttack, bothStores(), storeName);

}  // namespace
}  // namespace velmora::server::testing
