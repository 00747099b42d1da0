// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSet>
#include <QString>

#include "core/providers/notifier_provider.h"
#include "core/providers/provider.h"
#include "todo/features/task_list/collapsed_groups_store.h"

namespace velmora {

/// The set of flipped group keys; toggling one redraws every watcher and stores the set.
class CollapsedGroups : public Notifier<QSet<QString>> {
public:
    QSet<QString> build() override;
    void toggle(const QString& key);
};

extern const Provider<std::shared_ptr<CollapsedGroupsStore>> collapsedGroupsStoreProvider;
extern const NotifierProvider<CollapsedGroups> collapsedGroupsProvider;

}  // namespace velmora
