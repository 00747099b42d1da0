// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/tasks/task_group_days.h"

#include <gtest/gtest.h>

#include <cctype>
#include <limits>

#include "core/tests/support/time_zone_scope.h"
#include "todo/features/model_base/calendar_days.h"
#include "todo/features/tasks/task_group.h"

namespace velmora {
namespace {

// Compares the day-based grouping in `TaskGroupDays` with the calendar functions `groupOf` and
// `daysFromDay`, which serve as the reference. `TaskGroupDays` is built once from the local day
// number of `now` and then asked about many instants. The dates lie near clock changes and a
// skipped day, where counting in fixed 24-hour steps goes wrong.
constexpr qint64 kHour = 3'600'000;
// A fixed length used to space the samples; a local day can be shorter or longer.
constexpr qint64 kDay = 24 * kHour;

struct ZoneDay {
    const char* zone;
    QDate today;
};

// Days next to daylight-saving changes, and Samoa, which skipped 30 December 2011 entirely.
const ZoneDay kZoneDays[] = {
    {"UTC", QDate(2026, 3, 28)},
    {"Europe/Berlin", QDate(2026, 3, 29)},
    {"Europe/Berlin", QDate(2026, 11, 1)},
    {"America/New_York", QDate(2026, 3, 15)},
    {"Australia/Lord_Howe", QDate(2026, 4, 5)},
    {"Pacific/Apia", QDate(2011, 12, 31)},
    {"Pacific/Apia", QDate(2012, 1, 6)},
    {"Pacific/Apia", QDate(2012, 12, 30)},
};

class TaskGroupDaysTest : public ::testing::TestWithParam<ZoneDay> {
protected:
    TimeZoneScope _zone{GetParam().zone};
    // `_zone` is constructed before this runs and destroyed after `TearDown`, so both resets
    // happen inside the case's zone and no cached days pass from one zone to another.
    void SetUp() override { resetCalendarCache(); }
    void TearDown() override { resetCalendarCache(); }
};

// Test names may hold only letters, digits and underscores and must differ, so the date is added
// to tell apart cases of one zone, as in `Europe_Berlin_20260329`.
std::string zoneDayName(const ::testing::TestParamInfo<ZoneDay>& info) {
    std::string name = info.param.zone;
    for (char& c : name) {
        // The cast matters because `isalnum` is undefined for negative `char` values.
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name + "_" + info.param.today.toString("yyyyMMdd").toStdString();
}

// Instants every few minutes around each day that starts an age bound, and every few hours
// over the whole year and a bit.
QList<qint64> instantsAround(const QDateTime& now) {
    QList<qint64> instants;
    const qint64 base = now.toMSecsSinceEpoch();
    for (const int age : {0, 1, 6, 7, 29, 30, 364, 365}) {
        const qint64 middle = base - age * kDay;
        // The extra 7 ms keeps the samples from staying on whole minutes.
        for (qint64 t = middle - 4 * kDay; t <= middle + 4 * kDay; t += 10 * 60'000 + 7) {
            instants.append(t);
        }
    }
    // Seven hours does not divide a day, so the samples move through the times of day; the last
    // ones lie in the future.
    for (qint64 t = base - 400 * kDay; t <= base + 3 * kDay; t += 7 * kHour + 13) {
        instants.append(t);
    }
    return instants;
}

TEST_P(TaskGroupDaysTest, CompletedGroupsMatchTheCalendar) {
    // Half an hour after midnight, an hour's error in either bound can change the date.
    const QDateTime now = localDateTime(GetParam().today, QTime(0, 30));
    const TaskGroupDays days(localDayOf(now));
    for (const qint64 completed : instantsAround(now)) {
        const Task task = Task(1, "l", "t").withCompleted(completed);
        const std::optional<TaskGroup> expected = groupOf(task, now);
        const std::optional<int> actual = days.completedGroup(completed);
        // Having no group on both sides counts as agreement.
        ASSERT_EQ(actual, expected ? std::optional<int>(expected->index()) : std::nullopt)
            << QDateTime::fromMSecsSinceEpoch(completed).toString(Qt::ISODate).toStdString();
    }
}

TEST_P(TaskGroupDaysTest, DueDistancesMatchTheCalendarAfterManyDifferentDates) {
    const QDateTime now = localDateTime(GetParam().today, QTime(23, 30));
    const qint64 today = localDayOf(now);
    TaskGroupDays days(today);
    // Twice over, so that remembered distances are read back after the table filled up.
    for (int round = 0; round < 2; ++round) {
        for (int offset = -800; offset <= 800; ++offset) {
            const qint64 noon = noonMillisOfDay(today + offset);
            // On a 23-hour day, twelve hours before noon is 23:00 of the previous date, so the
            // expected value comes from `daysFromDay` and not from `offset`.
            for (const qint64 due : {noon, noon - 12 * kHour, noon + 11 * kHour + 59 * 60'000}) {
                ASSERT_EQ(days.toDue(due), daysFromDay(due, today)) << offset;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, TaskGroupDaysTest, ::testing::ValuesIn(kZoneDays), zoneDayName);

TEST(TaskGroupDays, ExtremeInstantsGetAGroupOrNone) {
    const TaskGroupDays days(localDayOf(QDateTime::currentDateTime()));
    // A completion far in the future still counts as recent, while one in the remotest past has no
    // group; neither depends on the day the test runs.
    EXPECT_EQ(days.completedGroup(std::numeric_limits<qint64>::max()),
              TaskGroup(TaskGroup::recentlyCompleted).index());
    EXPECT_EQ(days.completedGroup(std::numeric_limits<qint64>::min()), std::nullopt);
}

}  // namespace
}  // namespace velmora
