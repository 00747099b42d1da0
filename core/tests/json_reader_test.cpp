// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/json_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "core/base/errors.h"

namespace velmora {
namespace {

// Checks that typed reads of JSON members give the right values, and that a member of the wrong
// kind raises a TypeError with an exact message. The two readers differ in the source word that
// their messages carry. Most reads go to one shared object, and each wrong-kind case pairs a
// single read with the message it must raise. The last test covers the conversion of numbers to
// 64-bit integers.
constexpr JsonReader server{"server's"};
constexpr JsonReader saved{"saved"};

// The read is kept as a function so that it throws inside the test's try block and not while the
// list of cases is being built.
struct WrongKindCase {
    const char* label;
    std::function<void()> read;
    const char* message;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside the struct.
// Without it a case would be listed as raw bytes.
void PrintTo(const WrongKindCase& c, std::ostream* out) {
    *out << c.label;
}

// The values do double duty: 2.7 is a valid number but not an integer, and [1] is a valid array
// but neither one of objects nor one of texts.
const Json object = Json::parse(
    R"({"text": "a", "number": 2.7, "integer": 3, "flag": true, "list": [1], "objects": [{}],
        "null": null})");

class JsonReaderWrongKindTest : public ::testing::TestWithParam<WrongKindCase> {};

// The message names the source, the object and the member, so a user's report points at it.
TEST_P(JsonReaderWrongKindTest, ThrowsTypeErrorNamingTheMember) {
    try {
        GetParam().read();
        // Reached only when the read returns normally. An exception of another type passes the
        // catch below and fails the test in GoogleTest itself.
        FAIL() << "no error";
    } catch (const TypeError& error) {
        EXPECT_EQ(error.message(), QString::fromUtf8(GetParam().message));
    }
}

// Messages for optional reads end in "or null", those for required reads do not, and a missing
// member counts as the wrong kind for a required read. The last two cases pass a value that was
// already found, so the member name in the message is the one given: the value under "number" is
// reported as "name".
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonReaderWrongKindTest,
    ::testing::Values(
        WrongKindCase{"NotAnObject", [] { server.requireObject(Json::array(), "list"); },
                      "The server's list is not a JSON object."},
        WrongKindCase{"MissingText", [] { server.requiredText(object, "name", "list"); },
                      "In the server's list, \"name\" must be text."},
        WrongKindCase{"NumberForText", [] { saved.optionalText(object, "number", "task record"); },
                      "In the saved task record, \"number\" must be text or null."},
        WrongKindCase{"TextForNumber", [] { server.requiredNumber(object, "text", "conflict"); },
                      "In the server's conflict, \"text\" must be a number."},
        WrongKindCase{"DecimalForInteger", [] { saved.optionalInteger(object, "number", "task"); },
                      "In the saved task, \"number\" must be an integer or null."},
        WrongKindCase{"TextForBoolean", [] { saved.optionalBoolean(object, "text", "task"); },
                      "In the saved task, \"text\" must be a boolean or null."},
        WrongKindCase{"MissingBoolean", [] { server.requiredBoolean(object, "none", "member"); },
                      "In the server's member, \"none\" must be a boolean."},
        WrongKindCase{"NumbersForObjects",
                      [] { saved.requiredObjectArray(object, "list", "snapshot"); },
                      "In the saved snapshot, \"list\" must be an array of objects."},
        WrongKindCase{"TextForArray", [] { server.requiredArray(object, "text", "answer"); },
                      "In the server's answer, \"text\" must be an array."},
        WrongKindCase{"NumbersForTexts", [] { server.requiredTexts(object, "list", "changes"); },
                      "In the server's changes, \"list\" must be an array of texts."},
        WrongKindCase{"ArrayForObject", [] { server.optionalObject(object, "list", "changes"); },
                      "In the server's changes, \"list\" must be an object or null."},
        WrongKindCase{
            "FoundNumberForText",
            [] { saved.requireKind(object["number"], JsonKind::textOrNull, "name", "task"); },
            "In the saved task, \"name\" must be text or null."},
        WrongKindCase{"FoundNullForNumber",
                      [] { saved.requireKind(Json(), JsonKind::number, "created", "task"); },
                      "In the saved task, \"created\" must be a number."}));

TEST(JsonReader, ReadsMembersOfTheRightKind) {
    EXPECT_EQ(server.requiredText(object, "text", "x"), "a");
    EXPECT_EQ(server.optionalText(object, "null", "x"), std::nullopt);
    // The fraction is cut off, so 2.7 reads as 2, while optionalInteger() refuses the same 2.7 in
    // the cases above.
    EXPECT_EQ(server.requiredNumber(object, "number", "x"), 2);
    EXPECT_EQ(server.optionalNumber(object, "none", "x"), std::nullopt);
    EXPECT_EQ(saved.optionalInteger(object, "integer", "x"), 3);
    EXPECT_TRUE(saved.optionalBoolean(object, "flag", "x"));
    EXPECT_FALSE(saved.optionalBoolean(object, "none", "x"));
    EXPECT_EQ(saved.requiredObjectArray(object, "objects", "x").size(), 1u);
    // A value that is not an object gives null here, where indexing the string directly with a key
    // would throw.
    EXPECT_TRUE(memberOf(Json("not an object"), "text").is_null());
    const Json more = Json::parse(R"({"ids": ["a", "b"], "none": [], "prefs": {"x": 1}})");
    EXPECT_EQ(server.requiredTexts(more, "ids", "x"), QStringList({"a", "b"}));
    EXPECT_TRUE(server.requiredTexts(more, "none", "x").isEmpty());
    EXPECT_EQ(*server.optionalObject(more, "prefs", "x"), Json::parse(R"({"x": 1})"));
    // The object comes back as a pointer that is null for a missing member, so callers must test
    // it before they dereference it.
    EXPECT_EQ(server.optionalObject(more, "missing", "x"), nullptr);
}

TEST(SaturatedInteger, TruncatesAndHoldsNumbersWithinSixtyFourBits) {
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    constexpr qint64 least = std::numeric_limits<qint64>::min();
    // Truncation goes towards zero: -2.9 gives -2, where rounding down would give -3.
    EXPECT_EQ(saturatedInteger(Json(-2.9)), -2);
    // A plain cast of a double this large to a 64-bit integer is undefined in C++, so the limit
    // has to be applied before converting.
    EXPECT_EQ(saturatedInteger(Json(1e300)), most);
    EXPECT_EQ(saturatedInteger(Json(-1e300)), least);
    // This value is above the signed range, and a plain cast would turn it into -1 instead of the
    // largest value.
    EXPECT_EQ(saturatedInteger(Json(std::numeric_limits<quint64>::max())), most);
    EXPECT_EQ(saturatedInteger(Json(least)), least);
}

}  // namespace
}  // namespace velmora
