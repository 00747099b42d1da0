// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/async/run_end.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Checks that copies of a RunEnd share one future: the first finish() on any copy settles it, and
// a later one changes nothing.
TEST(RunEndTest, TheFutureSettlesWhenTheFirstCopyFinishes) {
    const RunEnd<> end;
    const RunEnd<> timeLimit = end;
    const QFuture<void> waiting = end.future();
    EXPECT_FALSE(waiting.isFinished());
    timeLimit.finish();
    EXPECT_TRUE(waiting.isFinished());
    end.finish();
    EXPECT_TRUE(waiting.isFinished());
}

TEST(RunEndTest, AValueEndKeepsTheFirstValue) {
    const RunEnd<bool> end;
    const QFuture<bool> waiting = end.future();
    end.finish(false);
    end.finish(true);
    // Stops if the future is still open, because result() would block waiting for it.
    ASSERT_TRUE(waiting.isFinished());
    EXPECT_EQ(waiting.resultCount(), 1);
    EXPECT_FALSE(waiting.result());
}

}  // namespace
}  // namespace velmora
