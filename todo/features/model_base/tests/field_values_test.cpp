// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/model_base/field_values.h"

#include <gtest/gtest.h>

#include <limits>

namespace velmora {
namespace {

// Pins how loosely typed JSON becomes integers, integer lists, text lists and shortened texts,
// mostly by comparing a call's result with a literal. The integer cases sit in a table of value,
// optional bounds and expected result, which one loop runs through. The list tests cover mixed,
// empty and overlong input, and expect none rather than an empty list when nothing usable remains.
// The last test covers cutting text without breaking a character in two.
struct IntCase {
    Json value;
    std::optional<qint64> lower;
    std::optional<qint64> upper;
    std::optional<qint64> expected;
};

TEST(ToInt, ReadsNumbersAndNumericTextsLeniently) {
    const std::optional<qint64> none;
    // Fractions round down, not towards zero, so -0.5 gives -1. Values outside the bounds give
    // none instead of the nearest bound: 5000 against 1 to 3650 is none, while 3650 itself passes.
    // quint64(1) << 63 is one more than the largest qint64.
    const IntCase cases[] = {
        {12, none, none, 12},
        {2.7, none, none, 2},
        {-0.5, none, none, -1},
        {" 12.9 ", none, none, 12},
        {"-0.5", none, none, -1},
        {"+7", none, none, 7},
        {"1e3", none, none, 1000},
        {".5", none, none, 0},
        {"5.", none, none, 5},
        {"-9223372036854775808", none, none, std::numeric_limits<qint64>::min()},
        {"word", none, none, none},
        {"", none, none, none},
        {"0x10", none, none, none},
        {"1,000", none, none, none},
        {"Infinity", none, none, none},
        {true, none, none, none},
        {nullptr, none, none, none},
        {Json::array({1}), none, none, none},
        {Json::object(), none, none, none},
        {std::numeric_limits<double>::infinity(), none, none, none},
        {std::numeric_limits<double>::quiet_NaN(), none, none, none},
        {1e19, none, none, none},
        {"99999999999999999999", none, none, none},
        {quint64(1) << 63, none, none, none},
        {5000, 1, 3650, none},
        {0, 1, 3650, none},
        {3650, 1, 3650, 3650},
        {"1", 1, 3650, 1},
        {0.9, 1, none, none},
    };
    for (const IntCase& c : cases) {
        // The dumped value names the failing row, as all rows share this one line.
        EXPECT_EQ(toInt(c.value, c.lower, c.upper), c.expected) << c.value.dump();
    }
}

TEST(ToIntList, KeepsDistinctIntegersAscendingUpToTheLimit) {
    // 2.7 rounds down to 2, "1" is read as a number, the second 3 and "word" are dropped, and the
    // rest is sorted.
    EXPECT_EQ(toIntList(Json::array({3, "1", 3, "word", 2.7}), 12), (QList<qint64>{1, 2, 3}));
    EXPECT_EQ(toIntList(Json::array(), 12), std::nullopt);
    EXPECT_EQ(toIntList(Json::array({"a", nullptr}), 12), std::nullopt);
    EXPECT_EQ(toIntList(Json("1,2"), 12), std::nullopt);
    EXPECT_EQ(toIntList(Json(nullptr), 12), std::nullopt);
    Json forty = Json::array();
    // Counts down so that sorting must come before cutting: the first 32 elements as given would
    // be 40 to 9, not 1 to 32.
    for (int i = 40; i >= 1; --i) {
        forty.push_back(i);
    }
    QList<qint64> smallest;
    for (int i = 1; i <= 32; ++i) {
        smallest.append(i);
    }
    EXPECT_EQ(toIntList(forty, 32), smallest);
}

TEST(ToTextList, KeepsNonEmptyTextsCutToTheLimits) {
    // The number 5 is skipped, not turned into text.
    EXPECT_EQ(toTextList(Json::array({"a", "", 5, "b"})), (QStringList{"a", "b"}));
    EXPECT_EQ(toTextList(Json::array({""})), std::nullopt);
    EXPECT_EQ(toTextList(Json("a")), std::nullopt);
    Json thirty = Json::array();
    for (int i = 0; i < 30; ++i) {
        thirty.push_back("name " + std::to_string(i));
    }
    const auto names = toTextList(thirty);
    // Stops the test here when there is no list, since the next lines dereference it.
    ASSERT_TRUE(names);
    EXPECT_EQ(names->size(), 25);
    EXPECT_EQ(names->last(), "name 24");
    const auto cut = toTextList(Json::array({std::string(300, 'x')}));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->first().size(), 256);
}

TEST(LimitLength, CountsCodeUnitsAndNeverSplitsASurrogatePair) {
    EXPECT_EQ(limitLength(QString(300, 'a'), 256).size(), 256);
    EXPECT_EQ(limitLength("short", 256), "short");
    EXPECT_EQ(limitLength(QString(256, 'a'), 256).size(), 256);
    // U+1F600 takes two code units; placed at 255 and 256 its first half would be the last kept.
    const QString smile = QString::fromUcs4(U"\U0001F600");
    const QString text = QString(255, 'a') + smile + "tail";
    EXPECT_EQ(limitLength(text, 256), QString(255, 'a'));
    // Here the pair fills units 254 and 255, so it ends exactly at the limit and stays whole.
    const QString aligned = QString(254, 'a') + smile + "tail";
    EXPECT_EQ(limitLength(aligned, 256), QString(254, 'a') + smile);
    EXPECT_EQ(limitLength("abc", 0), QString());
}

}  // namespace
}  // namespace velmora
