// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/model_base/calendar_days.h"

#include <QCoreApplication>

#include <sys/stat.h>

#include <QHash>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

namespace velmora {

namespace {

// Converts between instants and local day numbers, and does day arithmetic in the process's time
// zone. Lookups go through cache(), which hands out the calling thread's memo and first checks
// whether the zone has changed, unless a CalendarBatch is open on that thread. The memo clamps its
// key, looks it up, and computes the value only on a miss. Distances between days are taken from
// their local noons and rounded, so they rest on the same cached values. Building a moment from a
// date and a time bypasses the memo.
constexpr qint64 kDayMillis = 86'400'000;
constexpr qint64 kMaxMillis = 8'640'000'000'000'000;  // ±100,000,000 days around the epoch
constexpr qint64 kEpochDay = 2'440'588;               // Julian day of 1970-01-01
// One day wider than the range of instants, because a zone behind UTC places the earliest instant
// on the day before.
constexpr qint64 kMinDay = kEpochDay - 100'000'001;
constexpr qint64 kMaxDay = kEpochDay + 100'000'001;
constexpr qsizetype kMostCachedInstants = 1 << 20;

qint64 clampMillis(qint64 millis) {
    return std::clamp(millis, -kMaxMillis, kMaxMillis);
}

// Division in C++ cuts towards zero, which would put the millisecond before the epoch on day 0.
// With a = -1 and b = 86,400,000 the quotient is 0 and the remainder is not, so the result steps
// down to -1.
qint64 floorDiv(qint64 a, qint64 b) {
    const qint64 q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

QDate localDate(const QDateTime& moment) {
    return moment.timeSpec() == Qt::LocalTime ? moment.date() : moment.toLocalTime().date();
}

// Replacing or rewriting the zone file shows up as a difference in at least one of these fields
// under normal use, without reading its contents.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// A file that cannot be examined gives the all-zero stamp, so repeated failures compare equal and
// do not empty the cache.
FileStamp stampOf(const char* path) {
    struct stat info {};
    if (::stat(path, &info) != 0) {
        return {};
    }
    return {info.st_dev, info.st_ino, info.st_size,
            qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

qint64 computeDayOf(qint64 millis) {
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(millis);
    if (moment.isValid()) {
        return moment.date().toJulianDay();
    }
    // Without a valid local moment the day is counted in UTC.
    return floorDiv(millis, kDayMillis) + kEpochDay;
}

qint64 computeNoonOf(qint64 julianDay) {
    const QDateTime noon = localDateTime(QDate::fromJulianDay(julianDay), QTime(12, 0));
    if (noon.isValid()) {
        return noon.toMSecsSinceEpoch();
    }
    return (julianDay - kEpochDay) * kDayMillis + kDayMillis / 2;
}

// Per-thread memo of local conversions, valid for one time zone.
// The value cached under `key`, computed and kept on a miss; a full cache starts afresh.
template <class Value, class Compute>
Value remembered(QHash<qint64, Value>& cache, qint64 key, Compute compute) {
    const auto found = cache.constFind(key);
    if (found != cache.constEnd()) {
        return found.value();
    }
    // Emptying the whole map bounds its memory without tracking which entries are old. Dropped
    // values are simply computed again.
    if (cache.size() >= kMostCachedInstants) {
        cache.clear();
    }
    const Value value = compute(key);
    cache.insert(key, value);
    return value;
}

class CalendarCache {
public:
    // Compares both the presence and the text of TZ with what was last seen. Unset and empty are
    // different states, which the text alone could not tell apart.
    void check() {
        const char* tz = std::getenv("TZ");
        if (!_zoneKnown || (tz != nullptr) != _hasTz || (tz != nullptr && _tz != tz)) {
            clear();
            _zoneKnown = true;
            _hasTz = tz != nullptr;
            _tz = tz != nullptr ? tz : "";
            _zoneFile = _hasTz ? FileStamp{} : stampOf("/etc/localtime");
            _checkedAt = std::chrono::steady_clock::now();
        }
        // Without TZ the zone is /etc/localtime, which may be replaced while the program runs;
        // a stat costs about a microsecond, so look at most once a second.
        if (!_hasTz && (++_calls & 1023) == 0) {
            // Only every 1024th check without TZ reads the clock, and the file is examined only if
            // a second has passed since the last look.
            const auto now = std::chrono::steady_clock::now();
            if (now - _checkedAt >= std::chrono::seconds(1)) {
                _checkedAt = now;
                const FileStamp stamp = stampOf("/etc/localtime");
                if (!(stamp == _zoneFile)) {
                    clear();
                    _zoneFile = stamp;
                }
            }
        }
    }

    void clear() {
        _dayOfInstant.clear();
        _noonOfDay.clear();
        _momentOfInstant.clear();
    }

    // Marks the zone unknown, so the next check starts afresh.
    void reset() {
        clear();
        _zoneKnown = false;
    }

    qint64 dayOf(qint64 millis) {
        return remembered(_dayOfInstant, clampMillis(millis), computeDayOf);
    }

    // A copy of a QDateTime costs no conversion; making one from an instant costs two.
    QDateTime momentOf(qint64 millis) {
        return remembered(_momentOfInstant, clampMillis(millis),
                          [](qint64 instant) { return QDateTime::fromMSecsSinceEpoch(instant); });
    }

    qint64 noonOf(qint64 julianDay) {
        return remembered(_noonOfDay, std::clamp(julianDay, kMinDay, kMaxDay), computeNoonOf);
    }

    qint64 daysBetween(qint64 dayA, qint64 dayB) {
        // Equal days need no lookup of their noons.
        if (dayA == dayB) {
            return 0;
        }
        const qint64 difference = noonOf(dayA) - noonOf(dayB);
        // Noons are not always a multiple of 24 hours apart. Across a 23.5-hour step the quotient
        // is 84,600,000 / 86,400,000, about 0.98, which rounds to 1 where a plain cast would give
        // 0.
        return qint64(std::round(double(difference) / double(kDayMillis)));
    }

private:
    QHash<qint64, qint64> _dayOfInstant;
    QHash<qint64, qint64> _noonOfDay;
    QHash<qint64, QDateTime> _momentOfInstant;
    // False before the first check and after a reset, which forces the next check to read the zone
    // anew.
    bool _zoneKnown = false;
    bool _hasTz = false;
    std::string _tz;
    FileStamp _zoneFile;
    unsigned _calls = 0;
    std::chrono::steady_clock::time_point _checkedAt;
};

// A depth rather than a flag, so that the end of an inner batch does not switch checking back on
// for the outer one. Each thread counts its own.
thread_local int batchDepth = 0;

// The reference belongs to the calling thread's memo, so it must not be handed to another thread.
CalendarCache& cache() {
    thread_local CalendarCache instance;
    if (batchDepth == 0) {
        instance.check();
    }
    return instance;
}

}  // namespace

QDateTime localDateTime(QDate date, QTime time) {
    QDateTime result(date, time);
    if (result.isValid() || !date.isValid() || !time.isValid()) {
        return result;
    }
    // The wall clock lies in a gap: read it with the offset in force the day before.
    const qint64 wallAsUtc = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
    // For New York on 2024-03-10 at 02:15 the offset a day earlier is -5 hours. Subtracting it
    // gives 07:15 UTC, which the clock there shows as 03:15, one hour past the missing time.
    const int offsetBefore = QDateTime::fromMSecsSinceEpoch(wallAsUtc - kDayMillis).offsetFromUtc();
    return QDateTime::fromMSecsSinceEpoch(wallAsUtc - qint64(offsetBefore) * 1000);
}

QDateTime noonOf(const QDateTime& moment) {
    if (!moment.isValid()) {
        return moment;
    }
    return localDateTime(localDate(moment), QTime(12, 0));
}

qint64 daysAway(const QDateTime& a, const QDateTime& b) {
    return daysBetween(localDayOf(a), localDayOf(b));
}

QDateTime fromMillis(qint64 millis) {
    return cache().momentOf(millis);
}

QDateTime addDays(const QDateTime& moment, qint64 days) {
    if (!moment.isValid()) {
        return moment;
    }
    const QDateTime local = moment.timeSpec() == Qt::LocalTime ? moment : moment.toLocalTime();
    // The day count is limited before the addition so the sum cannot overflow, and the sum is then
    // limited to the supported days.
    const qint64 day = std::clamp(local.date().toJulianDay() + std::clamp(days, -kMaxDay, kMaxDay),
                                  kMinDay, kMaxDay);
    return localDateTime(QDate::fromJulianDay(day), local.time());
}

QString formatDaysAway(qint64 days) {
    if (days < 0) {
        // The magnitude is formed in unsigned arithmetic, because negating the smallest qint64
        // would overflow.
        return QCoreApplication::translate("velmora::CalendarDays", "%1 days ago")
            .arg(0 - quint64(days));
    }
    if (days == 0) {
        return QCoreApplication::translate("velmora::CalendarDays", "today");
    }
    if (days == 1) {
        return QCoreApplication::translate("velmora::CalendarDays", "tomorrow");
    }
    return QCoreApplication::translate("velmora::CalendarDays", "in %1 days").arg(days);
}

qint64 localDayOf(qint64 millis) {
    return cache().dayOf(millis);
}

qint64 localDayOf(const QDateTime& moment) {
    if (!moment.isValid()) {
        // An invalid moment is read as the epoch, so callers get a usable day number.
        return localDayOf(qint64(0));
    }
    if (moment.timeSpec() == Qt::LocalTime) {
        return std::clamp(moment.date().toJulianDay(), kMinDay, kMaxDay);
    }
    return localDayOf(moment.toMSecsSinceEpoch());
}

qint64 noonMillisOfDay(qint64 julianDay) {
    return cache().noonOf(julianDay);
}

qint64 daysBetween(qint64 dayA, qint64 dayB) {
    return cache().daysBetween(dayA, dayB);
}

qint64 daysFromDay(qint64 millis, qint64 day) {
    // Both steps use one reference, so the zone is checked once and cannot change between the two
    // lookups.
    CalendarCache& memo = cache();
    return memo.daysBetween(memo.dayOf(millis), day);
}

void resetCalendarCache() {
    // Reaches only the calling thread's memo; other threads keep theirs.
    cache().reset();
}

CalendarBatch::CalendarBatch() {
    // The check has to come before the increment, since a depth above zero turns it off.
    cache();
    ++batchDepth;
}

CalendarBatch::~CalendarBatch() {
    --batchDepth;
}

}  // namespace velmora
