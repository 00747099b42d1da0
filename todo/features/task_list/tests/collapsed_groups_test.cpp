// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_list/collapsed_groups_provider.h"

#include <gtest/gtest.h>

#include "core/providers/provider_container.h"
#include "core/storage/memory_key_value_store.h"

namespace velmora {
namespace {

// Every write fails, as on a full disk.
class FailingStore : public MemoryKeyValueStore {
public:
    // Only list writes are replaced; reads still go to the memory store, which stays empty.
    bool setStringList(const QString&, const QStringList&) override { return false; }
};

TEST(CollapsedGroupsTest, ToggleTwiceRestoresAndEachChangeIsStored) {
    auto store = std::make_shared<MemoryKeyValueStore>();
    ProviderContainer container(
        {collapsedGroupsStoreProvider.overrideWithValue(CollapsedGroupsStore::preferences(store))});
    const QString key = QStringLiteral("todo:1:Overdue");
    container.notifier(collapsedGroupsProvider).toggle(key);
    // The store is checked after each toggle, so a change has to be written at once and not at the
    // end of the run.
    EXPECT_EQ(store->getStringList(QStringLiteral("collapsed_groups")), QStringList{key});
    container.notifier(collapsedGroupsProvider).toggle(key);
    EXPECT_TRUE(container.read(collapsedGroupsProvider).isEmpty());
    // Toggling a key that is in the set takes it out again, and the shorter list is written too:
    // [key] becomes an empty list.
    EXPECT_EQ(store->getStringList(QStringLiteral("collapsed_groups")), QStringList());
}

TEST(CollapsedGroupsTest, FailingStoreStillTakesEffectForTheRun) {
    auto store = std::make_shared<FailingStore>();
    ProviderContainer container(
        {collapsedGroupsStoreProvider.overrideWithValue(CollapsedGroupsStore::preferences(store))});
    // The write reports false, yet the key counts as collapsed: the state in memory does not
    // depend on the result of the write.
    container.notifier(collapsedGroupsProvider).toggle(QStringLiteral("k"));
    EXPECT_TRUE(container.read(collapsedGroupsProvider).contains(QStringLiteral("k")));
}

}  // namespace
}  // namespace velmora
