// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/services/host_log.h"

// Defines the category the host's code logs under, filterable as velmora.host.
Q_LOGGING_CATEGORY(lcHost, "velmora.host")
