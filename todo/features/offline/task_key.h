// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHashFunctions>
#include <QString>

namespace velmora {

/// The key of a task: its list and its `created`. Every map of tasks and task records is keyed
/// by it. The list id is shared text, so a key costs no allocation of its own.
struct TaskKey {
    QString listId;
    qint64 created = 0;

    bool operator==(const TaskKey& other) const = default;
    /// List id, "/" and the decimal `created`, for messages.
    QString text() const { return listId + QLatin1Char('/') + QString::number(created); }
};

inline size_t qHash(const TaskKey& key, size_t seed = 0) noexcept {
    return qHashMulti(seed, key.listId, key.created);
}

inline TaskKey taskKey(const QString& listId, qint64 created) {
    return {listId, created};
}

}  // namespace velmora
