// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/core_log.h"

// Defines the category that both header users and filter rules know as "velmora.core".
Q_LOGGING_CATEGORY(lcCore, "velmora.core")
