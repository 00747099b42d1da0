// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/async/lifetime.h"

#include <gtest/gtest.h>

#include <optional>

namespace velmora {
namespace {

TEST(LifetimeTest, AWatchEndsWithItsOwner) {
    std::optional<Lifetime> owner;
    owner.emplace();
    const Lifetime::Watch watch = owner->watch();
    EXPECT_TRUE(watch);
    owner.reset();
    EXPECT_FALSE(watch);
}

// A rebuilt value must not take the result of the build it replaced.
TEST(LifetimeTest, RenewingEndsTheWatchesTakenBefore) {
    Lifetime lifetime;
    const Lifetime::Watch before = lifetime.watch();
    lifetime.renew();
    const Lifetime::Watch after = lifetime.watch();
    EXPECT_FALSE(before);
    EXPECT_TRUE(after);
}

}  // namespace
}  // namespace velmora
