// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/widgets/open_dialog.h"

#include <QCoroSignal>
#include <QPointer>

namespace velmora {

QCoro::Task<int> openDialog(QDialog* dialog) {
    // Deleting on close would drop the queued finished signal before it reaches us.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    QPointer<QDialog> guard(dialog);
    dialog->open();
    const int result = co_await qCoro(dialog, &QDialog::finished);
    if (guard) {
        guard->deleteLater();
    }
    co_return result;
}

}  // namespace velmora
