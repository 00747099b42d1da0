// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/transfer/task_files.h"

#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QSaveFile>
#include <QStringDecoder>

#include "core/async/off_thread.h"
#include "core/base/errors.h"
#include "core/platform/file_dialog_provider.h"

namespace velmora {

namespace {

// Saves task text to a file and reads one back, asking for the path through the dialog service.
// Both save and open wait for the dialog first, then hand offThread a self-contained job built on
// writeFile or readFile, two static functions that touch no members. Cancelling ends the call
// quietly with false or none, while failures are thrown: StorageException for a missing dialog
// service, file trouble or excess size, FormatException for content that is not text.
QString notText() {
    return QObject::tr("That file is not text.");
}

StorageException noDialogs() {
    return StorageException(QObject::tr("No file dialog is available."));
}

}  // namespace

DeviceTaskFiles::DeviceTaskFiles(std::shared_ptr<FileDialogService> dialogs)
    : _dialogs(std::move(dialogs)) {}

void DeviceTaskFiles::writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw StorageException(file.errorString());
    }
    if (file.write(bytes) != bytes.size()) {
        // The reason is read before cancelWriting, which sets an error state of its own on the
        // file.
        const QString reason = file.errorString();
        file.cancelWriting();
        throw StorageException(reason);
    }
    // Only a complete write replaces the target; a failed one leaves no partial file behind.
    if (!file.commit()) {
        throw StorageException(file.errorString());
    }
}

TaskFile DeviceTaskFiles::readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw StorageException(file.errorString());
    }
    // Checked before readAll, so that an oversized file is not loaded. Exactly 67108864 bytes
    // still pass; one more is refused, with 64 in the message.
    if (file.size() > maxFileBytes) {
        throw StorageException(
            QObject::tr("The file is larger than %1 MB.").arg(maxFileBytes / (1024 * 1024)));
    }
    const QByteArray bytes = file.readAll();
    // readAll gives back whatever it got even after a failure, so error() is needed to tell a
    // broken read from a short file.
    if (file.error() != QFileDevice::NoError) {
        throw StorageException(file.errorString());
    }
    // Text files hold no NUL bytes, even where they would be valid UTF-8.
    if (bytes.contains('\0')) {
        throw FormatException(notText());
    }
    QStringDecoder decoder(QStringConverter::Utf8);
    // The conversion runs in this assignment, so hasError has nothing to report before it.
    QString text = decoder(bytes);
    if (decoder.hasError()) {
        throw FormatException(notText());
    }
    return {QFileInfo(path).fileName(), std::move(text)};
}

QCoro::Task<bool> DeviceTaskFiles::save(QString fileName, QString text) {
    if (!_dialogs) {
        throw noDialogs();
    }
    const QStringList filters{QObject::tr("JSON files (*.json)")};
    const std::optional<QString> path =
        co_await _dialogs->saveFile(QObject::tr("Save tasks"), fileName, filters);
    if (!path) {
        co_return false;
    }
    // The job owns its path and the encoded bytes, so it needs nothing from this object while it
    // runs.
    auto write = [target = *path, bytes = text.toUtf8()] {
        writeFile(target, bytes);
        return true;
    };
    co_return co_await offThread<bool>(std::move(write));
}

QCoro::Task<std::optional<TaskFile>> DeviceTaskFiles::open() {
    if (!_dialogs) {
        throw noDialogs();
    }
    const std::optional<QString> path = co_await _dialogs->openFile(QString(), QStringList());
    if (!path) {
        co_return std::nullopt;
    }
    auto read = [source = *path] { return readFile(source); };
    co_return co_await offThread<TaskFile>(std::move(read));
}

const Provider<std::shared_ptr<TaskFiles>> taskFilesProvider(
    QStringLiteral("taskFilesProvider"), [](Ref& ref) -> std::shared_ptr<TaskFiles> {
        return std::make_shared<DeviceTaskFiles>(ref.watch(fileDialogServiceProvider));
    });

}  // namespace velmora
