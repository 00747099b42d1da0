#pragma once

#include <QCoroTask>
#include <QTime>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/providers/provider.h"

namespace velmora {

/// Asks for a time of day, starting at `initial`; none when cancelled.
using ReminderTimePicker =
    std::function<QCoro::Task<std::optional<QTime>>(QWidget* parent, QTime initial)>;

/// The time picker dialog (key "reminder-time-picker"): a time field in the locale's
/// hour-and-minute form with OK and Cancel.
QCoro::Task<std::optional<QTime>> pickTimeOfDay(QWidget* parent, QTime initial);

/// The picker the reminder settings open; `pickTimeOfDay` unless a test installs its own.
extern const Provider<ReminderTimePicker> reminderTimePickerProvider;

}  // namespace velmora
