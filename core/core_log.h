// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

// The one logging category of storage, router, navigation and theme.
Q_DECLARE_LOGGING_CATEGORY(lcCore)
