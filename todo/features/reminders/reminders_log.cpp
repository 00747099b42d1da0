// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/reminders/reminders_log.h"

// Logging rules can filter these messages by this category name.
Q_LOGGING_CATEGORY(lcReminders, "velmora.reminders")
