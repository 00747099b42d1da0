#pragma once

#include <QString>

namespace velmora {

/// The text key of a task: list id, "/" and the decimal `created`. Every map of tasks and task
/// records is keyed by it.
inline QString taskKey(const QString& listId, qint64 created) {
    return listId + QLatin1Char('/') + QString::number(created);
}

}  // namespace velmora
