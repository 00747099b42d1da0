// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QLocale>
#include <QTime>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/providers/provider.h"

namespace velmora {

/// Asks for a time of day, starting at `initial`; none when cancelled.
using ReminderTimePicker =
    std::function<QCoro::Task<std::optional<QTime>>(QWidget* parent, QTime initial)>;

/// The locale's short time-of-day format, hours and minutes only (some locales, the C locale
/// among them, add seconds).
QString timeOfDayFormat(const QLocale& locale);

/// The time picker dialog (key "reminder-time-picker"): a time field in the locale's
/// hour-and-minute form (in `parent`'s locale) with OK and Cancel.
QCoro::Task<std::optional<QTime>> pickTimeOfDay(QWidget* parent, QTime initial);

/// The picker the reminder settings open; `pickTimeOfDay` unless a test installs its own.
extern const Provider<ReminderTimePicker> reminderTimePickerProvider;

}  // namespace velmora
