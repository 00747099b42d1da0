// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QDialog>
#include <QList>
#include <memory>
#include <optional>

#include "todo/features/tasks/task.h"
#include "todo/features/transfer/task_files.h"

class QPushButton;

namespace velmora {

class ErrorLabel;

/// "1 task", or the count followed by " tasks".
QString _tasks(int count);

/// The suggested name of a list's export file: "velmora-", the name in lower-case letters and
/// digits joined by hyphens (or "tasks"), "-", the local date, ".json".
QString exportFileName(const QString& listName, const QDateTime& now);

/// Offers a list's tasks as transfer text, to copy or to save as a file.
class ExportDialog : public QDialog {
    Q_OBJECT

public:
    ExportDialog(std::shared_ptr<TaskFiles> files, std::optional<int> historyDays,
                 const QString& listName, const QDateTime& now, QList<Task> tasks,
                 QWidget* parent = nullptr);

    /// The message for the bottom of the screen once the dialog closed after copying or
    /// saving.
    const QString& outcome() const { return _outcome; }

private:
    const QString& _text();
    void _copy();
    QCoro::Task<void> _save();
    void _setBusy(bool busy);

    std::shared_ptr<TaskFiles> _files;
    QString _fileName;
    QList<Task> _listTasks;
    std::optional<QString> _exportText;
    QString _outcome;
    ErrorLabel* _error;
    QList<QPushButton*> _buttons;
};

/// Shows the export dialog over `screen` and, after a copy or save, the message at the bottom
/// of the screen.
QCoro::Task<void> showExportDialog(QWidget* screen, std::optional<int> historyDays,
                                   QString listName, QDateTime now, QList<Task> tasks);

}  // namespace velmora
