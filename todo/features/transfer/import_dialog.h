// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

#include "todo/features/tasks/task_transfer.h"
#include "todo/features/transfer/task_files.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace velmora {

class BusyButton;
class ErrorLabel;

/// Reads transfer text into the tasks to add; fails with FormatException for text it cannot
/// read.
using ImportRoutine = std::function<QCoro::Task<ImportResult>(QString text)>;

/// Takes pasted transfer text or a chosen file and reads it with the list's import routine.
class ImportDialog : public QDialog {
    Q_OBJECT

public:
    ImportDialog(std::shared_ptr<TaskFiles> files, ImportRoutine routine,
                 QWidget* parent = nullptr);

    /// What the routine gave once the dialog was accepted.
    const std::optional<ImportResult>& result() const { return _result; }

public slots:
    void reject() override;

private:
    void _showFile();
    void _update();
    QCoro::Task<void> _chooseFile();
    QCoro::Task<void> _import();
    void _setBusy(bool busy);

    std::shared_ptr<TaskFiles> _files;
    ImportRoutine _routine;
    std::optional<TaskFile> _file;
    std::optional<ImportResult> _result;
    bool _busy = false;
    QPlainTextEdit* _paste;
    QWidget* _fileRow;
    QLabel* _fileName;
    QToolButton* _clear;
    QPushButton* _choose;
    ErrorLabel* _error;
    QPushButton* _cancel;
    BusyButton* _ok;
};

/// The lines of the summary after an import: what was added, skipped and shortened.
QString importSummaryText(const ImportResult& result);

/// Shows the import dialog over `screen`; the routine's result, or none when cancelled.
QCoro::Task<std::optional<ImportResult>> showImportDialog(QWidget* screen, ImportRoutine routine);

/// Reports what an import did; completes when the summary is closed.
QCoro::Task<void> showImportSummary(QWidget* screen, ImportResult result);

}  // namespace velmora
