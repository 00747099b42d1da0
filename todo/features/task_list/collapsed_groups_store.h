// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSet>
#include <QString>
#include <memory>

#include "core/storage/key_value_store.h"

namespace velmora {

/// The group keys whose expanded or collapsed state the user flipped from the default.
class CollapsedGroupsStore {
public:
    static constexpr const char* key = "collapsed_groups";

    CollapsedGroupsStore() = default;
    static std::shared_ptr<CollapsedGroupsStore> preferences(std::shared_ptr<KeyValueStore> store);

    QSet<QString> read() const;
    void write(const QSet<QString>& keys);

private:
    std::shared_ptr<KeyValueStore> _store;
    QSet<QString> _keys;
};

}  // namespace velmora
