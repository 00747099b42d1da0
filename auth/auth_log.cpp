/*
 * Defines the logging category lcAuth, whose messages appear under velmora.auth.
 */
#include "auth/auth_log.h"

Q_LOGGING_CATEGORY(lcAuth, "velmora.auth")
