// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "todo/features/offline/cache_snapshot.h"

namespace velmora {

/// Appends the snapshot's JSON document to `out` as compact UTF-8 text, the same text as
/// dumping `snapshot.toJson()`, without building the document in memory first: the tasks, by
/// far its largest part, are written one by one.
void appendSnapshotText(std::string& out, const CacheSnapshot& snapshot);

/// Reads a snapshot from its JSON text, as `CacheSnapshot::fromJson` of the parsed text, but
/// builds each task straight from the parsed values, with no JSON tree for it, and shares one
/// list id text between the tasks of a list. Throws FormatException for text that is not JSON
/// and TypeError for a document that `CacheSnapshot::fromJson` would reject.
CacheSnapshot readSnapshotText(std::string_view text);

}  // namespace velmora
