// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string_view>

#include "core/base/json.h"

namespace velmora {

/// Reads JSON text that must be one array and hands each element to `take` as soon as it is
/// read, so that a large array is never held as one tree. False when the text is not JSON or
/// not an array; elements handed over before the fault are not taken back.
bool forEachArrayElement(std::string_view text, const std::function<void(Json& element)>& take);

}  // namespace velmora
