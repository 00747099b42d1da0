// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

#include "server/json/json_body.h"

namespace velmora::server {

inline constexpr std::size_t maxPreferencesBytes = 16 * 1024;

/// Applies a patch: null removes a key, the "notify" object is merged one level down,
/// any other value replaces the stored one.
Json mergePreferences(const Json& stored, const Json& patch);

/// Throws 400 "invalid_preferences" unless the value is an object of at most 16 KiB of JSON.
void checkPreferences(const Json& value);

}  // namespace velmora::server
