// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/json_reader.h"

namespace velmora {

/// Reads the objects of the server's answers; `what` names the object in messages ("list",
/// "member"): `In the server's list, "name" must be text.`
inline constexpr JsonReader answerJson{"server's"};

}  // namespace velmora
