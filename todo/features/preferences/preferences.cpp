// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/preferences/preferences.h"

#include "core/base/json_reader.h"
#include "todo/features/model_base/field_values.h"

namespace velmora {

namespace {

// Reads settings from a JSON object and merges partial changes into such objects. Both patch
// functions run the same merge on a copy of the base and differ in whether a null erases its key
// or is stored. The getters check values on each call, so unusable data stays in the object and
// merely reads as a default or as no style.
Json merge(const Json& base, const Json& patch, bool keepNulls) {
    Json result = base.is_object() ? base : Json::object();
    if (!patch.is_object()) {
        return result;
    }
    for (const auto& [key, value] : patch.items()) {
        if (value.is_null()) {
            if (keepNulls) {
                result[key] = nullptr;
            } else {
                result.erase(key);
            }
        } else if (key == "notify" && value.is_object()) {
            result[key] = merge(memberOf(result, "notify"), value, keepNulls);
        } else {
            result[key] = value;
        }
    }
    return result;
}

}  // namespace

Preferences::Preferences(Json values)
    : _values(values.is_object() ? std::move(values) : Json::object()) {}

int Preferences::historyDays() const {
    return int(toInt(memberOf(_values, "historydays"), 1, 36500).value_or(defaultHistoryDays));
}

std::optional<DateStyle> Preferences::dateStyle() const {
    const Json& key = memberOf(_values, "dateformat");
    if (!key.is_string()) {
        return std::nullopt;
    }
    return DateStyle::fromKey(toQString(key.get_ref<const std::string&>()));
}

int Preferences::reminderTime() const {
    const auto time = toInt(memberOf(memberOf(_values, "notify"), "time"), 0, 2359);
    // The range check alone would let 975 through; its last two digits, 75, are no valid minutes,
    // so it reads as 900, while 745 leaves 45 and is kept.
    return time && *time % 100 < 60 ? int(*time) : defaultReminderTime;
}

Json applyPatch(const Json& preferences, const Json& patch) {
    return merge(preferences, patch, false);
}

Json combinePatches(const Json& earlier, const Json& later) {
    return merge(earlier, later, true);
}

}  // namespace velmora
