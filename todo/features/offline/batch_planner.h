// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <memory>
#include <unordered_set>

#include "todo/features/offline/task_record.h"

namespace velmora {

/// What the next push request carries, chosen from the records waiting to be sent; no server,
/// no engine. Series-linked records go together; a request never mixes lists.
class BatchPlanner {
public:
    using RecordPtr = std::shared_ptr<TaskRecord>;
    using RecordSet = std::unordered_set<RecordPtr>;

    /// The most tasks one request carries.
    static constexpr qsizetype batchLimit = 500;

    struct Batch {
        QList<RecordPtr> records;
        // More than one group of new tasks.
        bool packed = false;
        // Only new tasks, none of which went alone after a refused packed batch.
        bool allNew = false;
    };

    /// The first group of `waiting` (in the records' order) that may go, and when it is all new
    /// tasks, every other such group of its list that fits. `done` went earlier in this push: a
    /// group linked to one of them waits for the next push. `alone` must not be packed.
    static Batch next(QList<RecordPtr> waiting, const RecordSet& done, const RecordSet& alone);
};

}  // namespace velmora
