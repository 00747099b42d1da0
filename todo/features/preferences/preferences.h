// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "core/base/json.h"
#include "todo/features/preferences/date_style.h"

namespace velmora {

/// Read-only view of the synced preferences object ("historydays", "dateformat", "notify").
/// Missing or unusable values read as their defaults; other keys are carried along untouched.
class Preferences {
public:
    static constexpr int defaultHistoryDays = 365;
    static constexpr int defaultReminderTime = 900;

    /// Anything but an object reads as an empty object.
    explicit Preferences(Json values = Json::object());

    const Json& values() const { return _values; }

    /// Days of completed tasks fetched from the server, 1 to 36500; 365 by default.
    int historyDays() const;
    /// The chosen date style; none means the platform's own date forms.
    std::optional<DateStyle> dateStyle() const;
    /// Reminder time of day as hours × 100 + minutes; 900 by default.
    int reminderTime() const;

    bool operator==(const Preferences& other) const = default;

private:
    Json _values;
};

/// The effective preferences: the patch's values replace the object's, nulls remove keys, and
/// "notify" is merged one level down. A patch that is not an object changes nothing.
Json applyPatch(const Json& preferences, const Json& patch);

/// One patch with the effect of `earlier` then `later`; nulls are kept, so that a removal
/// survives until it reaches the server.
Json combinePatches(const Json& earlier, const Json& later);

}  // namespace velmora
