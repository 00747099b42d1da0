// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/model_base/calendar_days.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <optional>

#include "core/tests/support/time_zone_scope.h"

namespace velmora {
namespace {

// Tests the calendar routines against Qt's own dates and hand-worked distances. The parameterised
// tests run once for each test zone, with the fixture holding that zone for the length of a test,
// so local moments built in the body belong to it. The zone-change tests open their own scopes and
// ask about the same instant before and after a switch, which would expose a stale cached answer.
// The last test checks the wording of distances and needs no zone.
QDateTime at(int year, int month, int day, int hour = 12, int minute = 0) {
    return localDateTime(QDate(year, month, day), QTime(hour, minute));
}

class CalendarDaysTest : public ::testing::TestWithParam<const char*> {
protected:
    // As a member, the scope starts before the test body and ends after it.
    TimeZoneScope _zone{GetParam()};
};

TEST_P(CalendarDaysTest, DaysAwayCountsCalendarDaysNotHours) {
    // Two minutes across midnight make one day, while the nearly 24 hours within one date in the
    // next check make none.
    EXPECT_EQ(daysAway(at(2026, 3, 10, 0, 1), at(2026, 3, 9, 23, 59)), 1);
    EXPECT_EQ(daysAway(at(2026, 3, 9, 23, 59), at(2026, 3, 9, 0, 1)), 0);
    // The first moment is the earlier one, so the distance is negative although only ten hours lie
    // between them.
    EXPECT_EQ(daysAway(at(2026, 3, 8, 21, 0), at(2026, 3, 9, 7, 0)), -1);
}

// Every day of two years, including each daylight-saving change of every zone under test.
TEST_P(CalendarDaysTest, DaysAwayIsExactAcrossEveryDayOfTheYear) {
    // The times take in both ends of the day and 02:15, which some zones skip in spring.
    const QTime times[] = {QTime(0, 0), QTime(0, 30), QTime(2, 15), QTime(12, 0), QTime(23, 59)};
    for (QDate day(2026, 1, 1); day < QDate(2028, 1, 1); day = day.addDays(1)) {
        for (const QTime& early : times) {
            for (const QTime& late : times) {
                for (int k = -2; k <= 2; ++k) {
                    // Built with localDateTime because a time inside a gap would otherwise give an
                    // invalid moment.
                    const QDateTime a = localDateTime(day.addDays(k), late);
                    const QDateTime b = localDateTime(day, early);
                    ASSERT_EQ(daysAway(a, b), k) << qPrintable(day.toString(Qt::ISODate));
                }
            }
        }
    }
}

TEST_P(CalendarDaysTest, NoonOfIsLocalNoonOfTheSameDay) {
    for (QDate day(2026, 1, 1); day < QDate(2027, 1, 1); day = day.addDays(1)) {
        const QDateTime noon = noonOf(localDateTime(day, QTime(0, 0)));
        ASSERT_EQ(noon.date(), day);
        ASSERT_EQ(noon.time(), QTime(12, 0));
        // The first and the last millisecond of a day must lead to the same noon.
        ASSERT_EQ(noonOf(localDateTime(day, QTime(23, 59, 59, 999))), noon);
    }
}

TEST_P(CalendarDaysTest, AddDaysKeepsTheClockTimeAcrossDaylightSavingChanges) {
    for (QDate day(2026, 1, 1); day < QDate(2027, 1, 1); day = day.addDays(1)) {
        // The seconds and milliseconds are not zero, so losing either in the addition would show.
        const QDateTime moment = localDateTime(day, QTime(10, 15, 30, 250));
        const QDateTime next = addDays(moment, 1);
        ASSERT_EQ(next.date(), day.addDays(1));
        ASSERT_EQ(next.time(), QTime(10, 15, 30, 250));
        ASSERT_EQ(addDays(next, -1), moment);
    }
    EXPECT_EQ(addDays(at(2026, 1, 31, 10, 15), 1), at(2026, 2, 1, 10, 15));
    EXPECT_EQ(addDays(at(2026, 3, 1), -1).date(), QDate(2026, 2, 28));
    // 2028 is a leap year, so the day before 1 March is the 29th, unlike in 2026 above.
    EXPECT_EQ(addDays(at(2028, 3, 1), -1).date(), QDate(2028, 2, 29));
    // 2027 has 365 days, so 366 days from 31 December 2026 end one day past 31 December 2027.
    EXPECT_EQ(addDays(at(2026, 12, 31), 366).date(), QDate(2028, 1, 1));
}

TEST_P(CalendarDaysTest, ATimeInADaylightSavingGapMovesForward) {
    // 02:15 does not exist on the spring-forward day in New York, Berlin and Lord Howe.
    const QDate days[] = {QDate(2026, 3, 8), QDate(2026, 3, 29), QDate(2026, 10, 4)};
    for (const QDate& day : days) {
        const QDateTime moment = localDateTime(day, QTime(2, 15));
        ASSERT_TRUE(moment.isValid());
        EXPECT_EQ(moment.date(), day);
        // The range fits each outcome: 02:15 stays where the zone has no gap that day, a half-hour
        // gap gives 02:45 and a full hour gives 03:15.
        EXPECT_GE(moment.time(), QTime(2, 15));
        EXPECT_LE(moment.time(), QTime(3, 15));
    }
}

TEST_P(CalendarDaysTest, CachedConversionsAgreeWithTheCalendar) {
    // The fixed seed repeats the same instants on each run, so a failure can be reproduced.
    QRandomGenerator random(42);
    for (int i = 0; i < 5000; ++i) {
        // The bound reaches from 1970 to about 2096.
        const qint64 millis = random.bounded(qint64(4'000'000'000'000));
        const QDateTime moment = QDateTime::fromMSecsSinceEpoch(millis);
        ASSERT_EQ(localDayOf(millis), moment.date().toJulianDay());
        // The two overloads take different routes: one goes through the memo, the other reads the
        // date from the local moment.
        ASSERT_EQ(localDayOf(millis), localDayOf(moment));
        ASSERT_EQ(noonMillisOfDay(localDayOf(millis)), noonOf(moment).toMSecsSinceEpoch());
        // Asked twice: the second answer comes from the cache.
        for (int pass = 0; pass < 2; ++pass) {
            ASSERT_EQ(fromMillis(millis), moment);
            ASSERT_EQ(fromMillis(millis).date(), moment.date());
            ASSERT_EQ(fromMillis(millis).time(), moment.time());
        }
    }
}

TEST_P(CalendarDaysTest, FromMillisIsTheLocalMomentOfTheInstant) {
    const QDateTime moment = at(2026, 7, 14, 18, 45);
    EXPECT_EQ(fromMillis(moment.toMSecsSinceEpoch()), moment);
    EXPECT_EQ(fromMillis(moment.toMSecsSinceEpoch()).timeSpec(), Qt::LocalTime);
    // The extreme values lie far outside the supported range and give a valid moment only because
    // the key is clamped first.
    EXPECT_TRUE(fromMillis(std::numeric_limits<qint64>::max()).isValid());
    EXPECT_TRUE(fromMillis(std::numeric_limits<qint64>::min()).isValid());
}

INSTANTIATE_TEST_SUITE_P(Zones, CalendarDaysTest, ::testing::ValuesIn(kTestTimeZones));

TEST(CalendarDaysZoneChange, TheCacheFollowsAChangeOfZone) {
    // At 23:00 UTC in June it is already 01:00 of the next day in Berlin, so the two zones
    // disagree on both the day and the time.
    const qint64 instant = QDateTime(QDate(2026, 6, 1), QTime(23, 0), Qt::UTC).toMSecsSinceEpoch();
    qint64 utcDay = 0;
    {
        TimeZoneScope zone("UTC");
        // Fills the memo under UTC. If that entry outlived the switch, the Berlin check below
        // would get utcDay instead of the day after.
        utcDay = localDayOf(instant);
        EXPECT_EQ(fromMillis(instant).time(), QTime(23, 0));
    }
    TimeZoneScope zone("Europe/Berlin");
    EXPECT_EQ(localDayOf(instant), utcDay + 1);
    EXPECT_EQ(fromMillis(instant).date(), QDate(2026, 6, 2));
    EXPECT_EQ(fromMillis(instant).time(), QTime(1, 0));
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(noonMillisOfDay(utcDay)).time(), QTime(12, 0));
}

// A batch skips the zone check on each call; the first call after it must see a new zone, also
// when the batch filled the cache under the old one.
TEST(CalendarDaysZoneChange, AZoneChangeAfterABatchIsSeen) {
    const qint64 instant = QDateTime(QDate(2026, 6, 1), QTime(23, 0), Qt::UTC).toMSecsSinceEpoch();
    // Held in an optional so that the scope can end at a chosen point, between the batch and the
    // next zone.
    std::optional<TimeZoneScope> zone(std::in_place, "UTC");
    qint64 utcDay = 0;
    {
        const CalendarBatch batch;
        utcDay = localDayOf(instant);
        EXPECT_EQ(fromMillis(instant).time(), QTime(23, 0));
        EXPECT_EQ(daysFromDay(instant, utcDay - 1), 1);
    }
    zone.reset();
    zone.emplace("Europe/Berlin");
    // This call is outside a batch, so it has to notice the new zone by itself.
    EXPECT_EQ(localDayOf(instant), utcDay + 1);
    {
        const CalendarBatch batch;
        EXPECT_EQ(fromMillis(instant).time(), QTime(1, 0));
        // The instant now falls on utcDay + 1, two days after the reference day, where UTC gave
        // one.
        EXPECT_EQ(daysFromDay(instant, utcDay - 1), 2);
    }
}

TEST(CalendarDaysZoneChange, HalfHourShiftStillGivesWholeDays) {
    TimeZoneScope zone("Australia/Lord_Howe");
    // Lord Howe moves its clocks by 30 minutes: the day before is 23.5 hours from noon to noon.
    const QDateTime before = at(2026, 10, 3);
    const QDateTime after = at(2026, 10, 4);
    // 23.5 hours are 84,600,000 ms, about 0.98 of a full day, so the next two checks pass only if
    // the quotient is rounded and not cut off.
    EXPECT_EQ(after.toMSecsSinceEpoch() - before.toMSecsSinceEpoch(), 84'600'000);
    EXPECT_EQ(daysAway(after, before), 1);
    EXPECT_EQ(daysAway(before, after), -1);
}

struct DistanceCase {
    qint64 days;
    const char* text;
};

TEST(FormatDaysAway, WritesEachDistance) {
    // The wording is not symmetric: one day ahead has its own word, while one day back uses the
    // general form with its number.
    const DistanceCase cases[] = {{-3, "3 days ago"}, {-1, "1 days ago"}, {0, "today"},
                                  {1, "tomorrow"},    {2, "in 2 days"},   {400, "in 400 days"}};
    for (const auto& [days, text] : cases) {
        EXPECT_EQ(formatDaysAway(days), QString::fromUtf8(text)) << days;
    }
}

}  // namespace
}  // namespace velmora
