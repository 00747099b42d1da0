// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

// The one logging category of what the screens share: menus, settings, banners, sync status.
Q_DECLARE_LOGGING_CATEGORY(lcShell)
