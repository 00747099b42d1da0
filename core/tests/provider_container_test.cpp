// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCoroTimer>
#include <QTimer>

#include "core/base/errors.h"
#include "core/providers/future_provider.h"
#include "core/providers/notifier_provider.h"
#include "core/providers/provider.h"
#include "core/tests/support/event_loop.h"

namespace velmora {
namespace {

// Counts how often builders and clean-up ran, so rebuilds can be observed.
struct Counters {
    int built = 0;
    int disposed = 0;
};
// Global because the providers below are global too and their builders capture nothing. The
// fixture clears it before each test.
Counters counters;

// The smallest notifier that can change: it starts at 0, increment() gives a new value each time,
// and set() can jump to a value that leaves a derived provider unchanged.
class Counter : public Notifier<int> {
public:
    int build() override { return 0; }
    void increment() { setState(state() + 1); }
    void set(int value) { setState(value); }
};

const NotifierProvider<Counter> counterProvider(QStringLiteral("counterProvider"));

// Watching the counter makes this provider depend on it, so a counter change discards the old
// label and runs the builder again.
const Provider<QString> labelProvider(QStringLiteral("labelProvider"), [](Ref& ref) {
    ++counters.built;
    // Registered anew in each build, so the count goes up once for each label that is discarded,
    // whether by a rebuild or by the end of the container.
    ref.onDispose([] { ++counters.disposed; });
    return QStringLiteral("count %1").arg(ref.watch(counterProvider));
});

// Selects only whether the count is even: watchers rebuild only when that changes.
const Provider<bool> evenProvider(QStringLiteral("evenProvider"),
                                  [](Ref& ref) { return ref.watch(counterProvider) % 2 == 0; });

int evenWatcherBuilds = 0;
// Depends on the counter only through evenProvider. A step from 0 to 2 leaves it alone, while a
// step from 2 to 3 rebuilds it.
const Provider<QString> evenLabelProvider(QStringLiteral("evenLabelProvider"), [](Ref& ref) {
    ++evenWatcherBuilds;
    return ref.watch(evenProvider) ? QStringLiteral("even") : QStringLiteral("odd");
});

// Uses read() instead of watch(), so the counter's value is taken once and no dependency is
// recorded.
const Provider<int> readOnceProvider(QStringLiteral("readOnceProvider"),
                                     [](Ref& ref) { return ref.read(counterProvider) * 10; });

// The return type is spelled out because a body that only throws would be deduced as void.
const Provider<int> missingProvider(QStringLiteral("missingProvider"), [](Ref&) -> int {
    throw UnimplementedError(QStringLiteral("The app must override missingProvider."));
});

// The builder asks for the very value it is building, which makes the shortest possible dependency
// cycle.
const Provider<int> selfProvider(QStringLiteral("selfProvider"),
                                 [](Ref& ref) -> int { return ref.watch(selfProvider); });

// The sleep suspends the task, so the first read returns before there is a result and the loading
// state can be observed.
const FutureProvider<int> delayedProvider(QStringLiteral("delayedProvider"),
                                          [](Ref&) -> QCoro::Task<int> {
                                              co_await QCoro::sleepFor(
                                                  std::chrono::milliseconds(5));
                                              co_return 42;
                                          });

// Throws only after a suspension, so the error turns up later, from the event loop, and not during
// the first read.
const FutureProvider<int> failingProvider(QStringLiteral("failingProvider"),
                                          [](Ref&) -> QCoro::Task<int> {
                                              co_await QCoro::sleepFor(
                                                  std::chrono::milliseconds(1));
                                              throw StateError(QStringLiteral("no value"));
                                          });

class ProviderContainerTest : public ::testing::Test {
protected:
    // The counts outlive a single test, so without this reset the exact numbers expected below
    // would depend on which tests ran before.
    void SetUp() override {
        counters = {};
        evenWatcherBuilds = 0;
    }
};

TEST_F(ProviderContainerTest, BuildsOnFirstUseAndOnlyOnce) {
    ProviderContainer container;
    // Creating a container builds nothing; the first read does.
    EXPECT_EQ(counters.built, 0);
    EXPECT_EQ(container.read(labelProvider), QStringLiteral("count 0"));
    EXPECT_EQ(container.read(labelProvider), QStringLiteral("count 0"));
    EXPECT_EQ(counters.built, 1);
}

TEST_F(ProviderContainerTest, WatcherRebuildsAndDisposesOldValueWhenWatchedChanges) {
    ProviderContainer container;
    container.read(labelProvider);
    container.notifier(counterProvider).increment();
    // Both counts are checked before the label is read again, so the rebuild has to happen during
    // increment() and not wait for the next read.
    EXPECT_EQ(counters.disposed, 1);
    EXPECT_EQ(counters.built, 2);
    EXPECT_EQ(container.read(labelProvider), QStringLiteral("count 1"));
}

TEST_F(ProviderContainerTest, ReadOnceDoesNotRebuild) {
    ProviderContainer container;
    EXPECT_EQ(container.read(readOnceProvider), 0);
    container.notifier(counterProvider).increment();
    // The counter is 1 by now, so a rebuild would have given 10.
    EXPECT_EQ(container.read(readOnceProvider), 0);
}

TEST_F(ProviderContainerTest, EqualValueDoesNotRebuildWatchers) {
    ProviderContainer container;
    EXPECT_EQ(container.read(evenLabelProvider), QStringLiteral("even"));
    // From 0 to 2 evenProvider yields true again, and an equal result must stop the change from
    // reaching the label's builder.
    container.notifier(counterProvider).set(2);
    EXPECT_EQ(evenWatcherBuilds, 1);
    container.notifier(counterProvider).set(3);
    EXPECT_EQ(evenWatcherBuilds, 2);
    EXPECT_EQ(container.read(evenLabelProvider), QStringLiteral("odd"));
}

TEST_F(ProviderContainerTest, ListenersSeeEveryChangeUntilCancelled) {
    ProviderContainer container;
    QStringList seen;
    {
        // The subscription lives only as long as this block, and its destruction cancels the
        // listener. That is why the third increment is missing from the list. "count 0" is missing
        // as well, because listening reports changes and not the current value.
        auto subscription = container.listen(labelProvider, [&](const QString& v) { seen << v; });
        container.notifier(counterProvider).increment();
        container.notifier(counterProvider).increment();
    }
    container.notifier(counterProvider).increment();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("count 1"), QStringLiteral("count 2")}));
}

TEST_F(ProviderContainerTest, OverrideReplacesBuilderAndMissingOverrideFails) {
    ProviderContainer plain;
    try {
        plain.read(missingProvider);
        // Reached only if the read did not throw; without it the test would pass silently in that
        // case.
        FAIL() << "expected UnimplementedError";
    } catch (const UnimplementedError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The app must override missingProvider."));
    }
    // The override belongs to this container alone and takes the place of the throwing builder.
    ProviderContainer overridden({missingProvider.overrideWithValue(7)});
    EXPECT_EQ(overridden.read(missingProvider), 7);
}

TEST_F(ProviderContainerTest, ContainerDisposesEverythingWhenItEnds) {
    {
        ProviderContainer container;
        container.read(labelProvider);
    }
    // One label was built and nothing changed it, so its single clean-up must come from the
    // container's end.
    EXPECT_EQ(counters.disposed, 1);
}

TEST_F(ProviderContainerTest, SelfDependencyIsAnError) {
    ProviderContainer container;
    // The cycle has to be noticed and reported as an error instead of recursing until the stack
    // runs out.
    EXPECT_THROW(container.read(selfProvider), StateError);
}

TEST_F(ProviderContainerTest, AsyncProviderGoesFromLoadingToValue) {
    ProviderContainer container;
    EXPECT_TRUE(container.read(delayedProvider).isLoading());
    bool notified = false;
    // Held in a variable so that the listener is still registered when the result arrives during
    // the wait.
    auto subscription =
        container.listen(delayedProvider, [&](const AsyncValue<int>&) { notified = true; });
    ASSERT_TRUE(waitUntil([&] { return !container.read(delayedProvider).isLoading(); }));
    EXPECT_TRUE(notified);
    EXPECT_EQ(container.read(delayedProvider).value(), 42);
}

TEST_F(ProviderContainerTest, AsyncProviderKeepsItsError) {
    ProviderContainer container;
    // The first read starts the task. Its failure is kept inside the async value, so later reads
    // return normally and report hasError().
    container.read(failingProvider);
    ASSERT_TRUE(waitUntil([&] { return container.read(failingProvider).hasError(); }));
    // Rethrowing the stored exception shows that its type survived the way through the coroutine.
    EXPECT_THROW(std::rethrow_exception(container.read(failingProvider).error()), StateError);
}

TEST_F(ProviderContainerTest, AsyncResultAfterContainerEndedIsDropped) {
    {
        ProviderContainer container;
        // Starts the 5 ms task, then the container ends before the event loop has had a chance to
        // finish it.
        container.read(delayedProvider);
    }
    // The pending coroutine finishes after its node is gone and must not touch it.
    QTimer::singleShot(20, [] {});
    // The condition never holds, so this simply runs the event loop for 30 ms, well past the
    // task's 5 ms. The test passes if the late result does no harm.
    EXPECT_FALSE(waitUntil([] { return false; }, 30));
}

}  // namespace
}  // namespace velmora
