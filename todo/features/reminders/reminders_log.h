#pragma once

#include <QLoggingCategory>

// The one logging category of reminders.
Q_DECLARE_LOGGING_CATEGORY(lcReminders)
