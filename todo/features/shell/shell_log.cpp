// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/shell/shell_log.h"

// Defines the category that logging filter rules address as velmora.shell.
Q_LOGGING_CATEGORY(lcShell, "velmora.shell")
