// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/storage/memory_key_value_store.h"
#include "todo/app_router.h"

namespace velmora {
namespace {

// Checks where the router sends a user, given the session state, the address asked for and the
// page remembered from last time. One table drives redirectFor without building a router or
// widgets; two smaller tests cover how the last page is stored for each user and which paths may
// be remembered at all.
const User alice(QStringLiteral("u1"), QStringLiteral("alice@example.com"));

// An empty `remembered` means nothing was stored, and an empty `expected` means the user stays at
// the requested address. In the table below, these are the fourth and fifth values.
struct RedirectCase {
    const char* name;
    AuthState state;
    const char* requested;
    std::optional<const char*> remembered;  // for the state's user key
    std::optional<const char*> expected;
};

class RedirectTest : public ::testing::TestWithParam<RedirectCase> {};

TEST_P(RedirectTest, FollowsTheSessionRules) {
    const RedirectCase& c = GetParam();
    LastLocation last;
    if (c.remembered) {
        // The user key is dereferenced, so a case with a remembered page needs a state that has
        // one, such as signed in or guest.
        last.write(*c.state.userId(), QString::fromUtf8(*c.remembered));
    }
    const auto target = redirectFor(c.state, Location::parse(QString::fromUtf8(c.requested)), last);
    if (c.expected) {
        // Stops the case here when there is no target, since the next line dereferences it.
        ASSERT_TRUE(target.has_value());
        EXPECT_EQ(*target, QString::fromUtf8(*c.expected));
    } else {
        EXPECT_EQ(target, std::nullopt);
    }
}

// The target travels as one encoded query value: "/lists/a?q=x" becomes "%2Flists%2Fa%3Fq%3Dx", so
// its own "?" and "=" are not taken for part of the splash address. After the splash, a list
// target wins over the remembered page, while "/" or "/login" as target gives way to it. Case
// names become test names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Rules, RedirectTest,
    ::testing::Values(
        RedirectCase{
            "UnknownGoesToSplashWithTarget", AuthState::unknown(), "/", {}, "/splash?to=%2F"},
        RedirectCase{"UnknownKeepsQuery",
                     AuthState::unknown(),
                     "/lists/a?q=x",
                     {},
                     "/splash?to=%2Flists%2Fa%3Fq%3Dx"},
        RedirectCase{"UnknownStaysOnSplash", AuthState::unknown(), "/splash?to=%2F", {}, {}},
        RedirectCase{"SignedOutGoesToLogin", AuthState::signedOut(), "/lists", {}, "/login"},
        RedirectCase{"SignedOutMayRegister", AuthState::signedOut(), "/register", {}, {}},
        RedirectCase{"SignedInLeavesRegister", AuthState::signedIn(alice), "/register", {}, "/"},
        RedirectCase{"GuestMayOpenLogin", AuthState::guest(), "/login", {}, {}},
        RedirectCase{"SplashRestoresRememberedPage", AuthState::signedIn(alice), "/splash?to=%2F",
                     "/lists/abc", "/lists/abc"},
        RedirectCase{"SplashFollowsTargetWithQuery", AuthState::signedIn(alice),
                     "/splash?to=%2Flists%2Fabc%3Fx%3D1", "/lists/zzz", "/lists/abc?x=1"},
        RedirectCase{"SplashIgnoresLoginTarget", AuthState::guest(), "/splash?to=%2Flogin",
                     "/lists", "/lists"},
        RedirectCase{"SplashIgnoresUnrestorableMemory", AuthState::guest(), "/splash?to=%2F",
                     "/login", "/"},
        RedirectCase{"SplashWithoutMemoryGoesHome", AuthState::signedIn(alice), "/splash", {}, "/"},
        RedirectCase{"SignedInStaysOnList", AuthState::signedIn(alice), "/lists/abc", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LastLocationTest, UsersAreKeptApartInThePreferences) {
    auto store = std::make_shared<MemoryKeyValueStore>();
    auto last = LastLocation::preferences(store);
    last->write(QStringLiteral("guest"), QStringLiteral("/lists/g"));
    last->write(QStringLiteral("u1"), QStringLiteral("/lists/a"));
    EXPECT_EQ(store->getString(QStringLiteral("last_location.guest")), QStringLiteral("/lists/g"));
    // A second LastLocation over the same store finds the page, so the value comes from the
    // preferences and not from the first object.
    EXPECT_EQ(LastLocation::preferences(store)->read(QStringLiteral("u1")),
              QStringLiteral("/lists/a"));
    EXPECT_EQ(last->read(QStringLiteral("u2")), std::nullopt);
}

TEST(RestorableTest, OnlyListPagesAreRemembered) {
    for (const char* path : {"/", "/lists", "/lists/abc"}) {
        EXPECT_TRUE(isRestorable(QString::fromUtf8(path))) << path;
    }
    // "/listsx" makes sure that sharing the first letters with "/lists" is not enough.
    for (const char* path : {"/splash", "/login", "/register", "/listsx", ""}) {
        EXPECT_FALSE(isRestorable(QString::fromUtf8(path))) << path;
    }
}

}  // namespace
}  // namespace velmora
