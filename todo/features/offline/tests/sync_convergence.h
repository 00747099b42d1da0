// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include "core/base/json.h"
#include "todo/features/offline/todo_sync.h"

namespace velmora::testing {

/// Everything an engine shows: its lists with their tasks (server stamps included) and its
/// preferences, as one JSON value, so devices can be compared in one go. Tasks are taken by id:
/// the order in which a device learnt of them is not what the screens sort by. Lists likewise,
/// since a device appends the lists it learns of after its first pull.
inline Json shownState(const TodoSync& engine) {
    QList<TodoList> known = engine.lists();
    std::sort(known.begin(), known.end(),
              [](const TodoList& a, const TodoList& b) { return a.id() < b.id(); });
    Json lists = Json::array();
    for (const TodoList& list : known) {
        QList<Task> shown = engine.tasksFor(list.id());
        std::sort(shown.begin(), shown.end(),
                  [](const Task& a, const Task& b) { return a.created() < b.created(); });
        Json tasks = Json::array();
        for (const Task& task : shown) {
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
        // A patch from the first to the other is far shorter than the two states.
        EXPECT_TRUE(other == first)
            << "device " << i << " differs from device 0: " << Json::diff(first, other).dump(1);
    }
}

}  // namespace velmora::testing
