// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/offline/sync_log.h"

Q_LOGGING_CATEGORY(lcSync, "velmora.sync")
