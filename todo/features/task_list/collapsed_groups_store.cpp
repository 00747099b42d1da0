// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_list/collapsed_groups_store.h"
#include "core/core_log.h"

#include <QStringList>

namespace velmora {

// Keeps a set of group keys, in the key-value store handed to preferences() or, when
// default-constructed, in memory alone. write() updates the memory copy and then the store, where
// a refused write is only logged. read() prefers the stored list and falls back on the memory
// copy.
std::shared_ptr<CollapsedGroupsStore> CollapsedGroupsStore::preferences(
    std::shared_ptr<KeyValueStore> store) {
    auto result = std::make_shared<CollapsedGroupsStore>();
    result->_store = std::move(store);
    return result;
}

QSet<QString> CollapsedGroupsStore::read() const {
    if (_store) {
        try {
            if (auto stored = _store->getStringList(QString::fromLatin1(key))) {
                return QSet<QString>(stored->begin(), stored->end());
            }
        } catch (const std::exception& e) {
            qCWarning(lcCore) << "cannot read collapsed groups:" << e.what();
        }
    }
    // Reached without a store, with nothing stored or after a failed read; empty until the first
    // write().
    return _keys;
}

void CollapsedGroupsStore::write(const QSet<QString>& keys) {
    _keys = keys;
    if (_store &&
        !_store->setStringList(QString::fromLatin1(key), QStringList(keys.begin(), keys.end()))) {
        qCWarning(lcCore) << "cannot store collapsed groups";
    }
}

}  // namespace velmora
