#pragma once

#include <QString>
#include <optional>

#include "core/base/json.h"

namespace velmora::stored {

// Strict reading of the objects of a saved snapshot. `what` names the object in messages
// ("task record", "snapshot"); a member that is missing or of the wrong kind throws TypeError.

/// The member's value; JSON null when it is missing.
const Json& memberOf(const Json& object, const char* key);
/// Throws unless `json` is an object.
void requireObject(const Json& json, const char* what);
QString requiredText(const Json& object, const char* key, const char* what);
/// Text, or none when missing or null.
std::optional<QString> optionalText(const Json& object, const char* key, const char* what);
/// A boolean; false when missing or null.
bool optionalBoolean(const Json& object, const char* key, const char* what);
/// An integer number (not a decimal such as 3.0), or none when missing or null.
std::optional<qint64> optionalInteger(const Json& object, const char* key, const char* what);
/// An array whose every element is an object.
const Json& requiredObjectArray(const Json& object, const char* key, const char* what);

}  // namespace velmora::stored
