#pragma once

#include <QString>
#include <optional>

#include "core/base/json.h"

namespace velmora::answer {

// Reading objects of the server's answers. `what` names the object in messages ("list",
// "member"); a member that is missing or of the wrong kind throws TypeError naming it.

/// The member's value; JSON null when it is missing.
const Json& memberOf(const Json& object, const char* key);
/// Throws unless `json` is an object.
void requireObject(const Json& json, const char* what);
QString requiredText(const Json& object, const char* key, const char* what);
/// Text, or none when missing or null.
std::optional<QString> optionalText(const Json& object, const char* key, const char* what);
/// A number taken as an integer (truncated, held within 64 bits).
qint64 requiredInteger(const Json& object, const char* key, const char* what);
/// A number taken as an integer, or none when missing or null.
std::optional<qint64> optionalInteger(const Json& object, const char* key, const char* what);
bool requiredBoolean(const Json& object, const char* key, const char* what);
const Json& requiredArray(const Json& object, const char* key, const char* what);

}  // namespace velmora::answer
