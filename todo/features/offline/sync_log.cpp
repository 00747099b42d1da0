/*
 * Defines the logging category under which the sync code reports.
 */
#include "todo/features/offline/sync_log.h"

Q_LOGGING_CATEGORY(lcSync, "velmora.sync")
