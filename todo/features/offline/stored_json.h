// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/json_reader.h"

namespace velmora {

/// Reads the objects of a saved snapshot; `what` names the object in messages ("task record",
/// "snapshot"): `In the saved task record, "name" must be text.`
inline constexpr JsonReader storedJson{"saved"};

}  // namespace velmora
