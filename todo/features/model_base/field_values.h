// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/base/json.h"

namespace velmora {

// The one way values from storage, the server or an import are read: lenient, never throwing.

/// The floor of a number, or of a trimmed text holding an integer or decimal number; none for
/// anything else, for a value that is not finite or does not fit 64 bits, and for a floor outside
/// the given bounds (rejected, not clamped).
std::optional<qint64> toInt(const Json& value, std::optional<qint64> lower = std::nullopt,
                            std::optional<qint64> upper = std::nullopt);

/// The distinct integers (`toInt` without bounds) of a list, ascending, at most the `most`
/// smallest; none for anything but a list and for an empty result.
std::optional<QList<qint64>> toIntList(const Json& value, qsizetype most);
std::optional<QList<qint64>> toIntList(const std::optional<QList<qint64>>& values, qsizetype most);

/// The non-empty texts of a list, each cut to 256 code units, at most the first 25; none for
/// anything but a list and for an empty result.
std::optional<QStringList> toTextList(const Json& value);
std::optional<QStringList> toTextList(const std::optional<QStringList>& texts);

/// A repeat rule's month days stands for "the last day of the month" by this number, in the
/// stored form by the text "last".
inline constexpr qint64 kLastMonthDay = 32;

/// The month-day list with each "last" read as `kLastMonthDay`; anything else as it is.
Json withLastMonthDayNumbered(Json monthDays);

/// The text cut to at most `most` UTF-16 code units, never splitting a surrogate pair.
QString limitLength(const QString& text, qsizetype most);

/// Longest name, series name and notes, in UTF-16 code units.
inline constexpr qsizetype kMaxNameLength = 256;
inline constexpr qsizetype kMaxNotesLength = 1024;
inline constexpr qsizetype kMaxSeriesLength = 25;

}  // namespace velmora
