// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/preferences/date_style.h"

#include <QRegularExpression>

namespace velmora {

namespace {

// Turns dates into text, either in one of six fixed styles or in the form of a locale. shortDate
// and fullDate use the chosen style if there is one, and then give the same text; without a style
// they follow the locale, short or long. The fixed styles always use the English names below,
// whatever the locale. A moment is first brought to local time, so the day shown is the user's
// own.
const char* const kWeekdays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QString number(int value) {
    return QString::number(value);
}

// Pads with a zero to two places: 5 gives "05", 12 stays "12".
QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// The day can differ from the stored one: 23:30 UTC on 5 March is already 6 March in a zone two
// hours ahead.
QDate localDate(const QDateTime& moment) {
    return moment.timeSpec() == Qt::LocalTime ? moment.date() : moment.toLocalTime().date();
}

// The locale's long date format with the weekday left out and the month name abbreviated.
QString shortFormatOf(const QLocale& locale) {
    QString format = locale.dateFormat(QLocale::LongFormat);
    // Takes the weekday with the separators after it, but stops at a quote so that quoted text in
    // the format stays whole. "dddd, MMMM d, yyyy" ends up as "MMM d, yyyy".
    static const QRegularExpression weekdayFirst(QStringLiteral("dddd[^A-Za-z']*"));
    static const QRegularExpression weekdayLast(QStringLiteral("[^A-Za-z']*dddd"));
    format.remove(weekdayFirst);
    format.remove(weekdayLast);
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return format.trimmed();
}

}  // namespace

// fromKey searches this list, so a style missing here could not be found by its key.
const std::array<DateStyle, 6>& DateStyle::values() {
    static const std::array<DateStyle, 6> all = {monthNameDayYear, monthDayYear, dayMonthNameYear,
                                                 dayMonthYear,     yearMonthDay, iso};
    return all;
}

// The match is exact, including case and spaces; an unknown key gives none, which shortDate and
// fullDate take as a wish for the locale's form.
std::optional<DateStyle> DateStyle::fromKey(const QString& key) {
    for (const DateStyle style : values()) {
        if (style.key() == key) {
            return style;
        }
    }
    return std::nullopt;
}

QString DateStyle::name() const {
    switch (_value) {
        case monthNameDayYear:
            return QStringLiteral("monthNameDayYear");
        case monthDayYear:
            return QStringLiteral("monthDayYear");
        case dayMonthNameYear:
            return QStringLiteral("dayMonthNameYear");
        case dayMonthYear:
            return QStringLiteral("dayMonthYear");
        case yearMonthDay:
            return QStringLiteral("yearMonthDay");
        case iso:
            return QStringLiteral("iso");
    }
    return {};
}

// Serves as an identifier and is not read as a pattern: format() spells out each style itself, so
// the two have to be changed together. A changed key no longer matches text kept in the old
// spelling.
QString DateStyle::key() const {
    switch (_value) {
        case monthNameDayYear:
            return QStringLiteral("D, M d, yy");
        case monthDayYear:
            return QStringLiteral("D m/d/yy");
        case dayMonthNameYear:
            return QStringLiteral("D, d M yy");
        case dayMonthYear:
            return QStringLiteral("D d/m/yy");
        case yearMonthDay:
            return QStringLiteral("D yy/m/d");
        case iso:
            return QStringLiteral("yy-mm-dd D");
    }
    return {};
}

// Tuesday, 5 March 2024 gives "Tue, Mar 5, 2024" as monthNameDayYear, "Tue 5/3/2024" as
// dayMonthYear and "2024-03-05 Tue" as iso, the only style with padded numbers.
QString DateStyle::format(QDate date) const {
    // An invalid date has weekday and month 0, which would index the tables at -1.
    if (!date.isValid()) {
        return {};
    }
    // Qt counts weekdays from 1 for Monday to 7 for Sunday, while the table starts at 0.
    const QString weekday = QLatin1String(kWeekdays[date.dayOfWeek() - 1]);
    const QString month = QLatin1String(kMonths[date.month() - 1]);
    const QString d = number(date.day());
    const QString m = number(date.month());
    const QString y = number(date.year());
    switch (_value) {
        case monthNameDayYear:
            return weekday + ", " + month + " " + d + ", " + y;
        case monthDayYear:
            return weekday + " " + m + "/" + d + "/" + y;
        case dayMonthNameYear:
            return weekday + ", " + d + " " + month + " " + y;
        case dayMonthYear:
            return weekday + " " + d + "/" + m + "/" + y;
        case yearMonthDay:
            return weekday + " " + y + "/" + m + "/" + d;
        case iso:
            return y + "-" + twoDigits(date.month()) + "-" + twoDigits(date.day()) + " " + weekday;
    }
    return {};
}

QString DateStyle::format(const QDateTime& moment) const {
    return format(localDate(moment));
}

QLocale defaultDateLocale() {
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

QString shortDate(const QLocale& locale, std::optional<DateStyle> style, const QDateTime& moment) {
    if (style) {
        return style->format(moment);
    }
    // The locale also supplies the month names here, unlike in the fixed styles.
    return locale.toString(localDate(moment), shortFormatOf(locale));
}

QString fullDate(const QLocale& locale, std::optional<DateStyle> style, const QDateTime& moment) {
    if (style) {
        return style->format(moment);
    }
    return locale.toString(localDate(moment), QLocale::LongFormat);
}

}  // namespace velmora
