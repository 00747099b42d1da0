// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace velmora {

/// The product's name, as windows, notifications, the keychain and the data folder carry it.
QString appName();

}  // namespace velmora
