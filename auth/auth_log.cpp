// SPDX-License-Identifier: GPL-3.0-or-later
#include "auth/auth_log.h"

// Defines lcAuth, the category whose messages are logged under "velmora.auth".
Q_LOGGING_CATEGORY(lcAuth, "velmora.auth")
