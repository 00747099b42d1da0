// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "core/theme/app_theme.h"

namespace velmora {

/// Style rules the palette cannot express: filled buttons, the title bar and banners.
QString appStyleSheet(const AppTheme& theme);

}  // namespace velmora
