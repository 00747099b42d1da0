/*
 * Defines lcHost, which log rules can filter as velmora.host.
 */
#include "host/services/host_log.h"

Q_LOGGING_CATEGORY(lcHost, "velmora.host")
