// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QDialog>

namespace velmora {

/// Opens `dialog` window-modally without a nested event loop and gives its result code once it
/// is closed; the dialog is deleted afterwards.
QCoro::Task<int> openDialog(QDialog* dialog);

}  // namespace velmora
