// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/json.h"
#include "todo/features/tasks/task.h"

namespace velmora {

/// The result of merging a local change with the server's newer version.
struct Merged {
    Task current;
    /// A change of this device lost against a different change from elsewhere.
    bool overwritten = false;
    /// Both sides started a follow-up of this task; the local follow-ups are to be removed.
    bool dropFollowers = false;
};

/// Deep equality of JSON values: maps regardless of key order, numbers by value (2 equals 2.0),
/// null only to null.
bool sameValue(const Json& a, const Json& b);

/// Whether two versions of a task say the same: name, priority (none reads as 1.5), completion
/// time and fields; a deleted `a` matches any deleted `b`. List, id and stamp are not compared.
bool sameContent(const Task& a, const Task& b);

/// Three-way merge of a local version `mine` and the server's `theirs`, both started from `base`,
/// member by member and field by field; where both changed a value differently, theirs wins.
/// A task brought back here from a deletion both started from stays back.
Merged mergeTask(const Task& base, const Task& mine, const Task& theirs);

}  // namespace velmora
