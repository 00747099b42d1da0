// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_list/collapsed_groups_provider.h"

namespace velmora {

// Shares the set of flipped group keys with the task list: build() loads it through the store, and
// toggle() publishes the changed set before writing it to that store.
const Provider<std::shared_ptr<CollapsedGroupsStore>> collapsedGroupsStoreProvider(
    QStringLiteral("collapsedGroupsStoreProvider"),
    [](Ref&) { return std::make_shared<CollapsedGroupsStore>(); });

const NotifierProvider<CollapsedGroups> collapsedGroupsProvider(
    QStringLiteral("collapsedGroupsProvider"));

QSet<QString> CollapsedGroups::build() {
    return ref().read(collapsedGroupsStoreProvider)->read();
}

void CollapsedGroups::toggle(const QString& key) {
    QSet<QString> next = state();
    // remove() returns false for an absent key, which is then added: toggling "a" turns {a, b}
    // into {b}, and a second time back.
    if (!next.remove(key)) {
        next.insert(key);
    }
    setState(next);
    ref().read(collapsedGroupsStoreProvider)->write(next);
}

}  // namespace velmora
