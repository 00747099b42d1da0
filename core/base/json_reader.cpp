// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/json_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/base/errors.h"

namespace velmora {

// Looks up members of JSON objects and converts them to Qt and C++ types, refusing values of the
// wrong kind. A missing member comes back from `memberOf` as a shared null, so it takes the same
// path as an explicit null: the required readers refuse it, and the optional ones turn it into
// their empty result. Mismatches end in `_wrongKind`, which throws. Results that are `Json`
// references or pointers point into the caller's tree and are valid only as long as that tree is.
const Json& memberOf(const Json& object, const char* key) {
    // Static, because callers receive a reference to it that must stay valid after the return.
    static const Json missing;
    if (!object.is_object()) {
        return missing;
    }
    const auto found = object.find(key);
    return found == object.end() ? missing : *found;
}

// `number` must hold a number; the readers check that first. 3.9 gives 3, -3.9 gives -3, and
// 9223372036854775808, one above the largest qint64, gives the largest.
qint64 saturatedInteger(const Json& number) {
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    constexpr qint64 least = std::numeric_limits<qint64>::min();
    // Asked first because `is_number_integer` is true for unsigned values too, and reading a large
    // one as qint64 would wrap to a negative number.
    if (number.is_number_unsigned()) {
        const auto value = number.get<quint64>();
        return value > quint64(most) ? most : qint64(value);
    }
    if (number.is_number_integer()) {
        return number.get<qint64>();
    }
    const double value = std::trunc(number.get<double>());
    // Out-of-range doubles cannot be cast; hold them at the ends of the range.
    if (value >= 9223372036854775808.0) {
        return most;
    }
    // Strictly less, unlike the upper test: -2^63 is itself a valid qint64 and can be cast, while
    // 2^63 is already one too many.
    if (value < -9223372036854775808.0) {
        return least;
    }
    return qint64(value);
}

// One `arg` call fills all the places in a single pass, so a "%1" inside a key is not taken for a
// place to fill.
void JsonReader::_wrongKind(const char* what, const char* key, const char* expected) const {
    throw TypeError(QStringLiteral("In the %1 %2, \"%3\" must be %4.")
                        .arg(QLatin1String(_source), QLatin1String(what), QLatin1String(key),
                             QLatin1String(expected)));
}

void JsonReader::requireObject(const Json& json, const char* what) const {
    if (!json.is_object()) {
        throw TypeError(QStringLiteral("The %1 %2 is not a JSON object.")
                            .arg(QLatin1String(_source), QLatin1String(what)));
    }
}

// Empty text is accepted; a missing member arrives as null and is refused like any other wrong
// kind.
QString JsonReader::requiredText(const Json& object, const char* key, const char* what) const {
    const Json& value = memberOf(object, key);
    if (!value.is_string()) {
        _wrongKind(what, key, "text");
    }
    return toQString(value.get_ref<const std::string&>());
}

std::optional<QString> JsonReader::optionalText(const Json& object, const char* key,
                                                const char* what) const {
    const Json& value = memberOf(object, key);
    // Tested before the kind, so that a missing member gives no value while a number or an object
    // still throws.
    if (value.is_null()) {
        return std::nullopt;
    }
    if (!value.is_string()) {
        _wrongKind(what, key, "text or null");
    }
    return toQString(value.get_ref<const std::string&>());
}

bool JsonReader::requiredBoolean(const Json& object, const char* key, const char* what) const {
    const Json& value = memberOf(object, key);
    if (!value.is_boolean()) {
        _wrongKind(what, key, "a boolean");
    }
    return value.get<bool>();
}

bool JsonReader::optionalBoolean(const Json& object, const char* key, const char* what) const {
    const Json& value = memberOf(object, key);
    // Only null stands for false here; 0 or "" is a wrong kind and throws.
    if (value.is_null()) {
        return false;
    }
    if (!value.is_boolean()) {
        _wrongKind(what, key, "a boolean or null");
    }
    return value.get<bool>();
}

qint64 JsonReader::requiredNumber(const Json& object, const char* key, const char* what) const {
    const Json& value = memberOf(object, key);
    if (!value.is_number()) {
        _wrongKind(what, key, "a number");
    }
    // Decimals and oversized numbers pass the kind check and are truncated or clamped here rather
    // than refused.
    return saturatedInteger(value);
}

std::optional<qint64> JsonReader::optionalNumber(const Json& object, const char* key,
                                                 const char* what) const {
    const Json& value = memberOf(object, key);
    if (value.is_null()) {
        return std::nullopt;
    }
    if (!value.is_number()) {
        _wrongKind(what, key, "a number or null");
    }
    return saturatedInteger(value);
}

std::optional<qint64> JsonReader::optionalInteger(const Json& object, const char* key,
                                                  const char* what) const {
    const Json& value = memberOf(object, key);
    if (value.is_null()) {
        return std::nullopt;
    }
    // Refuses what `optionalNumber` would adjust: 3.0 is stored as a float and fails the first
    // test, and 9223372036854775808 is stored as unsigned and fails the limit. The limit is
    // compared as quint64, so that such a value is not converted before it has been checked.
    const bool fits = value.is_number_integer() &&
                      (!value.is_number_unsigned() ||
                       value.get<quint64>() <= quint64(std::numeric_limits<qint64>::max()));
    if (!fits) {
        _wrongKind(what, key, "an integer or null");
    }
    return value.get<qint64>();
}

// The shared null of `memberOf` is not an array, so a missing member throws and the result refers
// to an array inside `object`.
const Json& JsonReader::requiredArray(const Json& object, const char* key, const char* what) const {
    const Json& value = memberOf(object, key);
    if (!value.is_array()) {
        _wrongKind(what, key, "an array");
    }
    return value;
}

const Json& JsonReader::requiredObjectArray(const Json& object, const char* key,
                                            const char* what) const {
    const Json& value = requiredArray(object, key, what);
    // An empty array passes, as there is no element to refuse.
    for (const Json& element : value) {
        if (!element.is_object()) {
            _wrongKind(what, key, "an array of objects");
        }
    }
    return value;
}

namespace {

// Missing members reach this as null, so the "OrNull" kinds accept them and the others do not.
bool hasKind(const Json& value, JsonKind kind) {
    switch (kind) {
        case JsonKind::text:
            return value.is_string();
        case JsonKind::textOrNull:
            return value.is_null() || value.is_string();
        case JsonKind::number:
            return value.is_number();
        case JsonKind::numberOrNull:
            return value.is_null() || value.is_number();
        case JsonKind::booleanOrNull:
            return value.is_null() || value.is_boolean();
        case JsonKind::objectOrNull:
            return value.is_null() || value.is_object();
    }
    // Reached only with a value outside the enum, which then matches nothing.
    return false;
}

// The words complete "must be ..." in the message of `_wrongKind`; a new kind needs an entry both
// here and in `hasKind`.
const char* nameOf(JsonKind kind) {
    switch (kind) {
        case JsonKind::text:
            return "text";
        case JsonKind::textOrNull:
            return "text or null";
        case JsonKind::number:
            return "a number";
        case JsonKind::numberOrNull:
            return "a number or null";
        case JsonKind::booleanOrNull:
            return "a boolean or null";
        case JsonKind::objectOrNull:
            return "an object or null";
    }
    return "";
}

}  // namespace

// The value is tested as given; `key` and `what` serve the message alone, so they must name the
// member it came from.
void JsonReader::requireKind(const Json& value, JsonKind kind, const char* key,
                             const char* what) const {
    if (!hasKind(value, kind)) {
        _wrongKind(what, key, nameOf(kind));
    }
}

QStringList JsonReader::requiredTexts(const Json& object, const char* key, const char* what) const {
    const Json& value = memberOf(object, key);
    // The array test comes first because iterating an object would visit its member values, and an
    // object of texts would pass. An empty array satisfies `all_of` and gives an empty list.
    const bool texts = value.is_array() && std::all_of(value.begin(), value.end(),
                                                       [](const Json& e) { return e.is_string(); });
    if (!texts) {
        _wrongKind(what, key, "an array of texts");
    }
    QStringList list;
    list.reserve(qsizetype(value.size()));
    for (const Json& element : value) {
        // `get_ref` throws the library's own error on another kind; the check above, made on the
        // whole array, rules that out.
        list.append(toQString(element.get_ref<const std::string&>()));
    }
    return list;
}

const Json* JsonReader::optionalObject(const Json& object, const char* key,
                                       const char* what) const {
    const Json& value = memberOf(object, key);
    // Lets null through, so that only a value that is neither null nor an object throws; null then
    // becomes the null pointer below.
    requireKind(value, JsonKind::objectOrNull, key, what);
    return value.is_null() ? nullptr : &value;
}

}  // namespace velmora
