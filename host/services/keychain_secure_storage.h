// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>

#include "core/app_name.h"
#include "core/platform/secure_storage.h"

namespace velmora {

/// Secrets in the desktop keychain (Secret Service). When no keychain answers, secrets are
/// kept in memory for this run only, never written in the clear.
class KeychainSecureStorage : public SecureStorage {
public:
    explicit KeychainSecureStorage(QString service = appName());

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

    /// Whether the last operation had to fall back to memory.
    bool inMemory() const { return _inMemory; }
    bool persistent() const override { return !_inMemory; }

private:
    void _fallBack(const QString& reason);

    QString _service;
    bool _inMemory = false;
    QHash<QString, QString> _memory;
};

}  // namespace velmora
