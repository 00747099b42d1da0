// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <cstdlib>
#include <ctime>

namespace velmora {

/// The zones that date logic is tested under: UTC, two with one-hour daylight-saving changes on
/// different dates, and one whose clocks shift by half an hour.
inline constexpr const char* kTestTimeZones[] = {"UTC", "America/New_York", "Europe/Berlin",
                                                 "Australia/Lord_Howe"};

/// Switches the process's local time zone (TZ) for the lifetime of the object, then restores it.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* zone) : _hadZone(qEnvironmentVariableIsSet("TZ")) {
        if (_hadZone) {
            _previous = qgetenv("TZ");
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~TimeZoneScope() {
        if (_hadZone) {
            ::setenv("TZ", _previous.constData(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    bool _hadZone;
    QByteArray _previous;
};

}  // namespace velmora
