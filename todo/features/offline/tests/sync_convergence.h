#pragma once

#include <gtest/gtest.h>

#include "core/base/json.h"
#include "todo/features/offline/todo_sync.h"

namespace velmora::testing {

/// Everything an engine shows: its lists with their tasks (server stamps included) and its
/// preferences, as one JSON value, so devices can be compared in one go.
inline Json shownState(const TodoSync& engine) {
    Json lists = Json::array();
    for (const TodoList& list : engine.lists()) {
        Json tasks = Json::array();
        for (const Task& task : engine.tasksFor(list.id())) {
            tasks.push_back(task.toJson());
        }
        lists.push_back({{"list", list.toJson()}, {"tasks", tasks}});
    }
    return {{"lists", lists},
            {"defaultListId", toStdString(engine.defaultListId().value_or(QString()))},
            {"historyDays", engine.preferences().historyDays()},
            {"reminderTime", engine.preferences().reminderTime()}};
}

/// Every engine shows exactly what the first one shows.
inline void expectConverged(const QList<TodoSync*>& engines) {
    const Json first = shownState(*engines.first());
    for (qsizetype i = 1; i < engines.size(); ++i) {
        const Json other = shownState(*engines[i]);
        EXPECT_EQ(other, first) << "device " << i << " differs from device 0:\n"
                                << other.dump(1) << "\n"
                                << first.dump(1);
    }
}

}  // namespace velmora::testing
