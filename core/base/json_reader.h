// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/base/json.h"

namespace velmora {

/// The member's value; JSON null when it is missing or `object` is not an object.
const Json& memberOf(const Json& object, const char* key);

/// A JSON number as a 64-bit integer, truncated towards zero and held within the 64-bit range.
qint64 saturatedInteger(const Json& number);

/// What a member may hold; the kinds ending in "OrNull" take a missing member too.
enum class JsonKind { text, textOrNull, number, numberOrNull, booleanOrNull, objectOrNull };

/// Strict reading of the JSON objects of one source (the server's answers, a saved snapshot).
/// A member that is missing or of the wrong kind throws TypeError naming the source, the object
/// and the member: `In the server's list, "name" must be text.`
class JsonReader {
public:
    /// `source` begins each message: "server's" or "saved".
    explicit constexpr JsonReader(const char* source) : _source(source) {}

    /// Throws unless `json` is an object.
    void requireObject(const Json& json, const char* what) const;
    /// Throws unless `value`, the member `key` of `what`, is of `kind`: for readers that find
    /// the members themselves.
    void requireKind(const Json& value, JsonKind kind, const char* key, const char* what) const;
    QString requiredText(const Json& object, const char* key, const char* what) const;
    /// Text, or none when missing or null.
    std::optional<QString> optionalText(const Json& object, const char* key,
                                        const char* what) const;
    bool requiredBoolean(const Json& object, const char* key, const char* what) const;
    /// A boolean; false when missing or null.
    bool optionalBoolean(const Json& object, const char* key, const char* what) const;
    /// Any number, as `saturatedInteger`.
    qint64 requiredNumber(const Json& object, const char* key, const char* what) const;
    /// Any number, as `saturatedInteger`; none when missing or null.
    std::optional<qint64> optionalNumber(const Json& object, const char* key,
                                         const char* what) const;
    /// An integer within 64 bits (not a decimal such as 3.0); none when missing or null.
    std::optional<qint64> optionalInteger(const Json& object, const char* key,
                                          const char* what) const;
    const Json& requiredArray(const Json& object, const char* key, const char* what) const;
    /// An array whose every element is an object.
    const Json& requiredObjectArray(const Json& object, const char* key, const char* what) const;
    /// An array of texts.
    QStringList requiredTexts(const Json& object, const char* key, const char* what) const;
    /// An object; nothing when missing or null.
    const Json* optionalObject(const Json& object, const char* key, const char* what) const;

private:
    [[noreturn]] void _wrongKind(const char* what, const char* key, const char* expected) const;

    const char* _source;
};

/// Reads the objects of the server's answers; `what` names the object in messages ("list",
/// "member"): `In the server's list, "name" must be text.`
inline constexpr JsonReader answerJson{"server's"};

/// Reads what the device saved (a snapshot, the signed-in user); `what` names the object in
/// messages ("task record", "snapshot"): `In the saved task record, "name" must be text.`
inline constexpr JsonReader storedJson{"saved"};

}  // namespace velmora
