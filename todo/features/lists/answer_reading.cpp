/*
 * Turns fields of a parsed JSON object into Qt values, and throws a TypeError naming the object,
 * the key and the expected kind when a field does not fit. The typed readers fetch their value
 * through memberOf, which answers null for an absent key. So the required readers reject an absent
 * key just like an explicit null, while the optional ones return nothing for both. A value of
 * another kind throws in either group.
 */
#include "todo/features/lists/answer_reading.h"

#include <cmath>
#include <limits>

#include "core/base/errors.h"

namespace velmora::answer {

namespace {

[[noreturn]] void wrongKind(const char* what, const char* key, const char* expected) {
    throw TypeError(
        QStringLiteral("In the server's %1, \"%2\" must be %3.").arg(what, key, expected));
}

// Expects a JSON number and never wraps: values beyond qint64 stop at its nearest end, and
// fractions are cut towards zero, so 2.9 gives 2 and -2.9 gives -2.
qint64 integerOf(const Json& number) {
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    constexpr qint64 least = std::numeric_limits<qint64>::min();
    // Tested first because is_number_integer is true for unsigned values too. Here
    // 9223372036854775808 becomes 9223372036854775807 instead of turning negative.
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
    // Strict, unlike the upper test: -2^63 is itself a qint64, while 2^63 is one more than the
    // largest.
    if (value < -9223372036854775808.0) {
        return least;
    }
    return qint64(value);
}

}  // namespace

// The result refers into `object` or to the shared null, so `object` must outlive it. This also
// holds for what requiredArray returns.
const Json& memberOf(const Json& object, const char* key) {
    static const Json missing;
    if (!object.is_object()) {
        return missing;
    }
    const auto found = object.find(key);
    return found == object.end() ? missing : *found;
}

void requireObject(const Json& json, const char* what) {
    if (!json.is_object()) {
        throw TypeError(QStringLiteral("The server's %1 is not a JSON object.").arg(what));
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

qint64 requiredInteger(const Json& object, const char* key, const char* what) {
    const Json& value = memberOf(object, key);
    if (!value.is_number()) {
        wrongKind(what, key, "a number");
    }
    return integerOf(value);
}

std::optional<qint64> optionalInteger(const Json& object, const char* key, const char* what) {
    const Json& value = memberOf(object, key);
    if (value.is_null()) {
        return std::nullopt;
    }
    if (!value.is_number()) {
        wrongKind(what, key, "a number or null");
    }
    return integerOf(value);
}

bool requiredBoolean(const Json& object, const char* key, const char* what) {
    const Json& value = memberOf(object, key);
    if (!value.is_boolean()) {
        wrongKind(what, key, "a boolean");
    }
    return value.get<bool>();
}

const Json& requiredArray(const Json& object, const char* key, const char* what) {
    const Json& value = memberOf(object, key);
    if (!value.is_array()) {
        wrongKind(what, key, "an array");
    }
    return value;
}

}  // namespace velmora::answer
