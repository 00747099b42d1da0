// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "core/api/token_store.h"
#include "core/platform/secure_storage.h"

namespace velmora {

/// The token in the device's secure storage under one key.
class SecureTokenStore : public TokenStore {
public:
    static constexpr const char* defaultKey = "velmora.auth_token";

    // `storage` must not be null: the operations call through it without a check.
    explicit SecureTokenStore(std::shared_ptr<SecureStorage> storage,
                              QString key = QString::fromLatin1(defaultKey))
        : _storage(std::move(storage)), _key(std::move(key)) {}

    QCoro::Task<std::optional<QString>> read() override { return _storage->read(_key); }
    QCoro::Task<void> write(QString token) override { return _storage->write(_key, token); }
    QCoro::Task<void> remove() override { return _storage->remove(_key); }
    /// Whether the token outlives the program: false once the storage fell back to memory.
    bool persistent() const { return _storage->persistent(); }

    const QString& key() const { return _key; }

private:
    std::shared_ptr<SecureStorage> _storage;
    QString _key;
};

}  // namespace velmora
