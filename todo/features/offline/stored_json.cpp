/*
 * Reads members of saved JSON objects as typed values, and throws a TypeError naming the object,
 * the member and the expected kind when one does not fit. Lookups go through `memberOf`, which
 * gives null for a missing member, so missing and null count alike: the optional readers accept
 * both, the required ones refuse both.
 */
#include "todo/features/offline/stored_json.h"

#include <limits>

#include "core/base/errors.h"

namespace velmora::stored {

namespace {

[[noreturn]] void wrongKind(const char* what, const char* key, const char* expected) {
    throw TypeError(QStringLiteral("In the saved %1, \"%2\" must be %3.").arg(what, key, expected));
}

}  // namespace

const Json& memberOf(const Json& object, const char* key) {
    // Static, so the reference outlives the call. A found member is returned by reference into
    // `object` and lives no longer than it.
    static const Json missing;
    if (!object.is_object()) {
        return missing;
    }
    const auto found = object.find(key);
    return found == object.end() ? missing : *found;
}

void requireObject(const Json& json, const char* what) {
    if (!json.is_object()) {
        throw TypeError(QStringLiteral("The saved %1 is not a JSON object.").arg(what));
    }
}

QString requiredText(const Json& object, const char* key, const char* what) {
    const Json& value = memberOf(object, key);
    if (!value.is_string()) {
        wrongKind(what, key, "text");
    }
    return toQString(value.get_ref<const std::string&>());
}

std::optional<QString> optionalText(const Json& object, const char* key, const char* what) {
    const Json& value = memberOf(object, key);
    if (value.is_null()) {
        return std::nullopt;
    }
    if (!value.is_string()) {
        wrongKind(what, key, "text or null");
    }
    return toQString(value.get_ref<const std::string&>());
}

// Missing and null both read as false.
bool optionalBoolean(const Json& object, const char* key, const char* what) {
    const Json& value = memberOf(object, key);
    if (value.is_null()) {
        return false;
    }
    if (!value.is_boolean()) {
        wrongKind(what, key, "a boolean or null");
    }
    return value.get<bool>();
}

std::optional<qint64> optionalInteger(const Json& object, const char* key, const char* what) {
    const Json& value = memberOf(object, key);
    if (value.is_null()) {
        return std::nullopt;
    }
    // Refuses what would wrap to a negative number: 9223372036854775807 passes, one more does not.
    // A number with a fraction part, even 1.0, is refused too.
    const bool fits = value.is_number_integer() &&
                      (!value.is_number_unsigned() ||
                       value.get<quint64>() <= quint64(std::numeric_limits<qint64>::max()));
    if (!fits) {
        wrongKind(what, key, "an integer or null");
    }
    return value.get<qint64>();
}

const Json& requiredObjectArray(const Json& object, const char* key, const char* what) {
    const Json& value = memberOf(object, key);
    if (!value.is_array()) {
        wrongKind(what, key, "an array");
    }
    // An empty array passes.
    for (const Json& element : value) {
        if (!element.is_object()) {
            wrongKind(what, key, "an array of objects");
        }
    }
    return value;
}

}  // namespace velmora::stored
