// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

namespace velmora {

/// One of the bundled line icons ("cloud_off", ...), drawn in `color`.
QIcon themedIcon(const QString& name, const QColor& color, int size = 24);

}  // namespace velmora
