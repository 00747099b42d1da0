// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace velmora {

// Calendar days in the device's local time zone. All day arithmetic goes through local noon,
// so a 23- or 25-hour day never moves a date onto its neighbour.

/// Local noon (12:00:00.000) of the moment's calendar day.
QDateTime noonOf(const QDateTime& moment);

/// Calendar days from the day of `b` to the day of `a`: positive when a's day is later.
qint64 daysAway(const QDateTime& a, const QDateTime& b);

/// The local moment of an instant in milliseconds since the epoch (clamped to ±8.64e15 ms,
/// the range every calendar routine can represent).
QDateTime fromMillis(qint64 millis);

/// The instant of a moment in milliseconds since the epoch.
inline qint64 toMillis(const QDateTime& moment) {
    return moment.toMSecsSinceEpoch();
}

/// The same local time of day `days` calendar days later (earlier when negative).
QDateTime addDays(const QDateTime& moment, qint64 days);

/// "today", "tomorrow", "in N days" or "N days ago".
QString formatDaysAway(qint64 days);

/// A valid local date-time for the wall-clock `date` and `time`; a time that falls into a
/// daylight-saving gap moves forward by the length of the gap, as the C library's calendar does.
QDateTime localDateTime(QDate date, QTime time);

// The fast path of every redraw. A local conversion costs a few microseconds when TZ is unset
// (glibc re-checks /etc/localtime each time), so the day number of an instant and the noon of a
// day are cached per thread; both depend only on their argument and the zone. The cache is
// dropped when TZ changes, and within a second or so when /etc/localtime changes.

/// The Julian day number of the local calendar day of an instant.
qint64 localDayOf(qint64 millis);

/// The Julian day number of a moment's local calendar day (no conversion for a local moment).
qint64 localDayOf(const QDateTime& moment);

/// Local noon of a Julian day, in milliseconds since the epoch.
qint64 noonMillisOfDay(qint64 julianDay);

/// `daysAway` of two local days given as Julian day numbers: the noons' difference in days,
/// rounded half away from zero.
qint64 daysBetween(qint64 dayA, qint64 dayB);

/// `daysAway` from the local day `day` to the day of an instant in milliseconds.
qint64 daysFromDay(qint64 millis, qint64 day);

/// Forgets every cached conversion; call after changing the process's time zone.
void resetCalendarCache();

/// While one lives, the routines above check the zone on this thread once, when it is made,
/// instead of on every call: for loops over many tasks. A zone change within it is seen after it.
class CalendarBatch {
public:
    CalendarBatch();
    ~CalendarBatch();
    CalendarBatch(const CalendarBatch&) = delete;
    CalendarBatch& operator=(const CalendarBatch&) = delete;
};

}  // namespace velmora
