// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/services/dialog_file_service.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QStandardPaths>

#include "core/widgets/open_dialog.h"

namespace velmora {

namespace {

// Shows the desktop's open and save dialogs as coroutines that finish when the dialog closes.
// openFile() and saveFile() each set up a QFileDialog and leave the rest to runDialog(), which
// awaits it and reads the choice. The dialog may be gone when the wait ends, so it is watched
// through a QPointer; that case, a cancel and an empty selection all give nullopt.
QCoro::Task<std::optional<QString>> runDialog(QFileDialog* dialog) {
    QPointer<QFileDialog> guard(dialog);
    const int result = co_await openDialog(dialog);
    if (!guard || result != QDialog::Accepted || guard->selectedFiles().isEmpty()) {
        co_return std::nullopt;
    }
    co_return guard->selectedFiles().first();
}

}  // namespace

QCoro::Task<std::optional<QString>> DialogFileService::openFile(QString title,
                                                                QStringList nameFilters) {
    auto* dialog = new QFileDialog(QApplication::activeWindow(), title);
    // Limits the choice to a single file that exists, so first() is the whole selection.
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilters(nameFilters);
    co_return co_await runDialog(dialog);
}

QCoro::Task<std::optional<QString>> DialogFileService::saveFile(QString title,
                                                                QString suggestedName,
                                                                QStringList nameFilters) {
    auto* dialog =
        new QFileDialog(QApplication::activeWindow(), title,
                        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilters(nameFilters);
    dialog->selectFile(suggestedName);
    co_return co_await runDialog(dialog);
}

}  // namespace velmora
