// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

// The one logging category of lists.
Q_DECLARE_LOGGING_CATEGORY(lcLists)
