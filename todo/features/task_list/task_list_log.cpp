// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_list/task_list_log.h"

// Defines the Qt logging category that task list messages are filed under.
Q_LOGGING_CATEGORY(lcTaskList, "velmora.tasklist")
