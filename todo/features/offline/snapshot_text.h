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
/// turns each task into a Task as soon as it is parsed rather than holding the whole document
/// in memory. Throws FormatException for text that is not JSON and TypeError for a document
/// that `CacheSnapshot::fromJson` would reject.
CacheSnapshot readSnapshotText(std::string_view text);

}  // namespace velmora
