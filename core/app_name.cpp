// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/app_name.h"

namespace velmora {

QString appName() {
    return QStringLiteral("Velmora Todo");
}

}  // namespace velmora
