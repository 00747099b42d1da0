// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

#include "core/platform/file_dialog_service.h"
#include "core/providers/provider.h"

namespace velmora {

/// A file chosen for import: its name and its text.
struct TaskFile {
    QString name;
    QString text;
};

/// Saves and opens task files. Failures throw: StorageException when the file cannot be
/// written or read, FormatException when a chosen file is not UTF-8 text.
class TaskFiles {
public:
    virtual ~TaskFiles() = default;
    /// Asks where to save `text` as `fileName`; true once written, false when cancelled.
    virtual QCoro::Task<bool> save(QString fileName, QString text) = 0;
    /// Asks for one file and reads it; none when cancelled.
    virtual QCoro::Task<std::optional<TaskFile>> open() = 0;
};

/// Task files through the host's file dialogs. A file is written whole or not at all, and read
/// and decoded off the UI thread, so a large file does not stop the window.
class DeviceTaskFiles : public TaskFiles {
public:
    /// Largest file read for import.
    static constexpr qint64 maxFileBytes = 64 * 1024 * 1024;

    explicit DeviceTaskFiles(std::shared_ptr<FileDialogService> dialogs);

    QCoro::Task<bool> save(QString fileName, QString text) override;
    QCoro::Task<std::optional<TaskFile>> open() override;

    /// Writes `bytes` to `path` atomically; throws StorageException with the reason.
    static void writeFile(const QString& path, const QByteArray& bytes);
    /// Reads `path` as strict UTF-8 text; throws FormatException when it is not text and
    /// StorageException when it cannot be read.
    static TaskFile readFile(const QString& path);

private:
    std::shared_ptr<FileDialogService> _dialogs;
};

/// The task files of the app; tests install their own.
extern const Provider<std::shared_ptr<TaskFiles>> taskFilesProvider;

}  // namespace velmora
