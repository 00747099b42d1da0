// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/todo_api/lists_log.h"

// Defines the category under the name that logging filter rules match.
Q_LOGGING_CATEGORY(lcLists, "velmora.lists")
