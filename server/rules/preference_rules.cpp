// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/rules/preference_rules.h"

#include "server/api_error.h"

namespace velmora::server {
namespace {

// Merges a settings patch into the stored settings and checks the shape and size of settings; the
// two steps are separate, so merging enforces no limit.
Json merged(const Json& base, const Json& patch, bool nested) {
    Json result = base.is_object() ? base : Json::object();
    for (const auto& [key, value] : patch.items()) {
        if (value.is_null()) {
            result.erase(key);
        } else if (!nested && key == "notify" && value.is_object()) {
            const auto current = result.find(key);
            // The right side is evaluated first, so current is still valid when result[key]
            // inserts. {"x":1,"y":2} patched with {"x":null} leaves {"y":2}.
            result[key] = merged(current != result.end() ? *current : Json::object(), value, true);
        } else {
            result[key] = value;
        }
    }
    return result;
}

}  // namespace

Json mergePreferences(const Json& stored, const Json& patch) {
    return merged(stored, patch, false);
}

void checkPreferences(const Json& value) {
    if (!value.is_object()) {
        throw badRequest("invalid_preferences", "Settings must be a JSON object.");
    }
    // Counts bytes of compact text: 16,384 pass, 16,385 don't.
    if (dumpJson(value).size() > maxPreferencesBytes) {
        throw badRequest("invalid_preferences", "Settings can take at most 16 KiB.");
    }
}

}  // namespace velmora::server
