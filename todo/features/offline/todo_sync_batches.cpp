// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/offline/todo_sync.h"

namespace velmora {

// The records of lists the server knows, in the records' order, planned by BatchPlanner.
TodoSync::Batch TodoSync::_nextBatch(const RecordSet& done, const RecordSet& alone) const {
    QList<RecordPtr> waiting;
    _state.records().forEach([&](const TaskKey&, const RecordPtr& record) {
        if (!_state.isUnmade(record->current().listId())) {
            waiting.append(record);
        }
    });
    return BatchPlanner::next(std::move(waiting), done, alone);
}

}  // namespace velmora
