// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/model_base/field_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace velmora {

namespace {

// 2^63 as a double: the first value past the largest 64-bit integer.
constexpr double kTwoTo63 = 9223372036854775808.0;

// The limits are tested before the cast, because converting a double outside the integer's range
// is undefined. -2^63 itself fits and passes, while 2^63 does not. Flooring goes down for
// negatives too, so -0.5 becomes -1.
std::optional<qint64> floorOf(double number) {
    if (!std::isfinite(number)) {
        return std::nullopt;
    }
    const double floored = std::floor(number);
    if (floored < -kTwoTo63 || floored >= kTwoTo63) {
        return std::nullopt;
    }
    return qint64(floored);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Digits with an optional fraction and exponent: "12", "12.9", ".5", "5.", "1e3".
bool isDecimal(const std::string& text, size_t begin) {
    size_t i = begin;
    size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    // One digit on either side of the point is enough, so "5." and ".5" pass but "." does not.
    if (digits == 0) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        const size_t exponentStart = i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
        }
        // An exponent sign needs digits after it, which rejects "1e" and "1e+".
        if (i == exponentStart) {
            return false;
        }
    }
    // Anything left over, as in "12px", makes the whole text invalid.
    return i == text.size();
}

// Checks the shape first, which keeps out words such as "inf" and "nan" that the floating-point
// parser would accept. It then tries an exact integer and turns to a double only if that fails,
// because a double cannot hold every integer above 2^53: 9007199254740993 would come back as
// 9007199254740992.
std::optional<qint64> parseInt(const QString& text) {
    const std::string latin = text.trimmed().toStdString();
    size_t begin = 0;
    if (!latin.empty() && (latin[0] == '+' || latin[0] == '-')) {
        begin = 1;
    }
    if (!isDecimal(latin, begin)) {
        return std::nullopt;
    }
    // from_chars takes a minus sign but not a plus, so a leading plus is stepped over. The text is
    // known to be non-empty here, since isDecimal found a digit.
    const char* first = latin.data() + (latin[0] == '+' ? 1 : 0);
    const char* last = latin.data() + latin.size();
    qint64 whole = 0;
    const auto [end, error] = std::from_chars(first, last, whole);
    // For "12.9" the integer parse stops at the point, so the end differs from the last character
    // and the text goes on to the double.
    if (error == std::errc() && end == last) {
        return whole;
    }
    double number = 0;
    const auto [dEnd, dError] = std::from_chars(first, last, number);
    if (dError != std::errc() || dEnd != last) {
        return std::nullopt;
    }
    // "9223372036854775808" is too large for the integer parse, becomes 2^63 as a double and is
    // refused here.
    return floorOf(number);
}

std::optional<qint64> numberOf(const Json& value) {
    switch (value.type()) {
        case Json::value_t::number_integer:
            return value.get<qint64>();
        case Json::value_t::number_unsigned: {
            const auto number = value.get<quint64>();
            // A larger unsigned value would turn negative in the cast.
            if (number > quint64(std::numeric_limits<qint64>::max())) {
                return std::nullopt;
            }
            return qint64(number);
        }
        case Json::value_t::number_float:
            return floorOf(value.get<double>());
        case Json::value_t::string:
            return parseInt(toQString(value.get_ref<const std::string&>()));
        default:
            return std::nullopt;
    }
}

// Sorting puts equal values side by side, which std::unique needs, and makes the cut below keep
// the smallest. With 5, 1, 5, 3 and a limit of 2 the result is 1, 3.
QList<qint64> distinctSmallest(QList<qint64> values, qsizetype most) {
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    if (values.size() > most) {
        // A negative limit is treated as zero.
        values.resize(std::max<qsizetype>(most, 0));
    }
    return values;
}

}  // namespace

std::optional<qint64> toInt(const Json& value, std::optional<qint64> lower,
                            std::optional<qint64> upper) {
    const std::optional<qint64> number = numberOf(value);
    // The bounds apply to the floor, so 0.5 with a lower bound of 1 is refused as 0.
    if (!number || (lower && *number < *lower) || (upper && *number > *upper)) {
        return std::nullopt;
    }
    return number;
}

std::optional<QList<qint64>> toIntList(const Json& value, qsizetype most) {
    if (!value.is_array()) {
        return std::nullopt;
    }
    QList<qint64> numbers;
    numbers.reserve(qsizetype(value.size()));
    for (const Json& element : value) {
        // An element that is not a number is skipped and does not spoil the rest of the list.
        if (const auto number = toInt(element)) {
            numbers.append(*number);
        }
    }
    return toIntList(std::optional<QList<qint64>>(std::move(numbers)), most);
}

std::optional<QList<qint64>> toIntList(const std::optional<QList<qint64>>& values, qsizetype most) {
    if (!values) {
        return std::nullopt;
    }
    QList<qint64> result = distinctSmallest(*values, most);
    if (result.isEmpty()) {
        return std::nullopt;
    }
    return result;
}

// Has to run before toIntList, which cannot read "last" as a number and would drop it. The list is
// taken by value, so the caller's copy stays as it was unless it is moved in.
Json withLastMonthDayNumbered(Json monthDays) {
    if (monthDays.is_array()) {
        for (Json& day : monthDays) {
            if (day.is_string() && day.get_ref<const std::string&>() == "last") {
                day = kLastMonthDay;
            }
        }
    }
    return monthDays;
}

std::optional<QStringList> toTextList(const Json& value) {
    if (!value.is_array()) {
        return std::nullopt;
    }
    QStringList texts;
    for (const Json& element : value) {
        if (element.is_string()) {
            texts.append(toQString(element.get_ref<const std::string&>()));
        }
    }
    return toTextList(std::optional<QStringList>(std::move(texts)));
}

std::optional<QStringList> toTextList(const std::optional<QStringList>& texts) {
    if (!texts) {
        return std::nullopt;
    }
    QStringList result;
    for (const QString& text : *texts) {
        // Counts only texts already kept, so empty ones do not use up the limit.
        if (result.size() == kMaxSeriesLength) {
            break;
        }
        if (!text.isEmpty()) {
            result.append(limitLength(text, kMaxNameLength));
        }
    }
    if (result.isEmpty()) {
        return std::nullopt;
    }
    return result;
}

QString limitLength(const QString& text, qsizetype most) {
    if (text.size() <= most) {
        return text;
    }
    // Also guards the lookup of the unit at most - 1 below, which needs a positive limit.
    if (most <= 0) {
        return {};
    }
    // If the last unit that fits is the first half of a surrogate pair, it is left out as well.
    // With a limit of 3 and such a unit in third place, two units remain.
    const qsizetype keep = text.at(most - 1).isHighSurrogate() ? most - 1 : most;
    return text.left(keep);
}

}  // namespace velmora
