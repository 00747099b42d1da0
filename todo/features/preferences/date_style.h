// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <array>
#include <optional>

namespace velmora {

/// The user's choice of how dates are written, stored under the synced preference
/// "dateformat" by its `key`.
class DateStyle {
public:
    enum Value : int {
        monthNameDayYear,
        monthDayYear,
        dayMonthNameYear,
        dayMonthYear,
        yearMonthDay,
        iso
    };

    constexpr DateStyle(Value value) : _value(value) {}  // NOLINT(google-explicit-constructor)
    constexpr operator Value() const { return _value; }  // NOLINT(google-explicit-constructor)

    /// Every style, in the order of the choice list in the settings.
    static const std::array<DateStyle, 6>& values();
    /// The style whose `key` is `key`, or none ("Automatic").
    static std::optional<DateStyle> fromKey(const QString& key);

    int index() const { return int(_value); }
    /// The value's name, for example "monthNameDayYear".
    QString name() const;
    /// The text stored under "dateformat", for example "D, M d, yy".
    QString key() const;
    /// The date written in this style, for example "Mon, Jan 5, 2026".
    QString format(QDate date) const;
    QString format(const QDateTime& moment) const;

private:
    Value _value;
};

/// The locale whose date texts are used when no style is chosen.
QLocale defaultDateLocale();

/// The style's `format` of the moment, or the locale's short date with abbreviated month
/// ("Jan 5, 2026" in en_US) when no style is chosen.
QString shortDate(const QLocale& locale, std::optional<DateStyle> style, const QDateTime& moment);

/// The style's `format` of the moment, or the locale's full date with weekday
/// ("Monday, January 5, 2026" in en_US) when no style is chosen.
QString fullDate(const QLocale& locale, std::optional<DateStyle> style, const QDateTime& moment);

}  // namespace velmora
