// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/preferences/date_style.h"

#include <gtest/gtest.h>

#include "todo/features/model_base/calendar_days.h"

namespace velmora {
namespace {

// Checks the date styles against a table of expected names, stored keys and texts, all for the
// same Monday. The first test walks the table in step with the list of styles. The others try
// further dates, keys that match no style, and the locale forms used when no style is chosen.
struct StyleCase {
    DateStyle style;
    const char* name;
    const char* key;
    const char* text;  // Monday 5 January 2026
};

// Rows must stay in enum order, because row i is compared with values()[i] and with an index() of
// i. The fifth of January shows both padding and field order: 1/5 against 5/1, and 01-05 for iso.
const StyleCase kStyles[] = {
    {DateStyle::monthNameDayYear, "monthNameDayYear", "D, M d, yy", "Mon, Jan 5, 2026"},
    {DateStyle::monthDayYear, "monthDayYear", "D m/d/yy", "Mon 1/5/2026"},
    {DateStyle::dayMonthNameYear, "dayMonthNameYear", "D, d M yy", "Mon, 5 Jan 2026"},
    {DateStyle::dayMonthYear, "dayMonthYear", "D d/m/yy", "Mon 5/1/2026"},
    {DateStyle::yearMonthDay, "yearMonthDay", "D yy/m/d", "Mon 2026/1/5"},
    {DateStyle::iso, "iso", "yy-mm-dd D", "2026-01-05 Mon"},
};

TEST(DateStyle, EachStyleHasItsKeyAndFormat) {
    // Ends the test on a size mismatch, since the loop below indexes values() by the table's
    // length.
    ASSERT_EQ(DateStyle::values().size(), std::size(kStyles));
    for (size_t i = 0; i < std::size(kStyles); ++i) {
        const StyleCase& c = kStyles[i];
        EXPECT_EQ(DateStyle::values()[i], c.style);
        EXPECT_EQ(c.style.index(), int(i));
        EXPECT_EQ(c.style.name(), QString::fromUtf8(c.name));
        EXPECT_EQ(c.style.key(), QString::fromUtf8(c.key));
        EXPECT_EQ(c.style.format(QDate(2026, 1, 5)), QString::fromUtf8(c.text));
        EXPECT_EQ(DateStyle::fromKey(c.style.key()), c.style);
    }
}

TEST(DateStyle, WritesNamesFromTheFixedTablesWithoutPadding) {
    EXPECT_EQ(DateStyle(DateStyle::iso).format(QDate(2027, 12, 26)), "2027-12-26 Sun");
    EXPECT_EQ(DateStyle(DateStyle::dayMonthNameYear).format(QDate(2026, 9, 12)),
              "Sat, 12 Sep 2026");
    EXPECT_EQ(DateStyle(DateStyle::dayMonthYear).format(QDate(2026, 10, 7)), "Wed 7/10/2026");
}

TEST(DateStyle, AnUnknownKeyIsTheAutomaticChoice) {
    EXPECT_FALSE(DateStyle::fromKey(QString()).has_value());
    EXPECT_FALSE(DateStyle::fromKey("yyyy-MM-dd").has_value());
    // Differs from the key "D, M d, yy" only in letter case, so the lookup has to be
    // case-sensitive.
    EXPECT_FALSE(DateStyle::fromKey("d, m d, yy").has_value());
}

TEST(DateStyle, WithoutAStyleDatesAreWrittenInTheLocalesForms) {
    const QDateTime day = localDateTime(QDate(2026, 1, 5), QTime(9, 30));
    const QLocale locale = defaultDateLocale();
    EXPECT_EQ(shortDate(locale, std::nullopt, day), "Jan 5, 2026");
    EXPECT_EQ(fullDate(locale, std::nullopt, day), "Monday, January 5, 2026");
    EXPECT_EQ(shortDate(QLocale(QLocale::English, QLocale::UnitedKingdom), std::nullopt, day),
              "5 Jan 2026");
    EXPECT_EQ(shortDate(locale, DateStyle::iso, day), "2026-01-05 Mon");
    // A chosen style replaces the full form too, so the weekday stays short here.
    EXPECT_EQ(fullDate(locale, DateStyle::monthDayYear, day), "Mon 1/5/2026");
}

}  // namespace
}  // namespace velmora
