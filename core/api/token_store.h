// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

namespace velmora {

/// Where the sign-in token lives between runs.
class TokenStore {
public:
    virtual ~TokenStore() = default;
    virtual QCoro::Task<std::optional<QString>> read() = 0;
    virtual QCoro::Task<void> write(QString token) = 0;
    /// Forgets the token.
    virtual QCoro::Task<void> remove() = 0;
};

/// Keeps the token in memory only: for tests and devices without secure storage.
class MemoryTokenStore : public TokenStore {
public:
    explicit MemoryTokenStore(std::optional<QString> token = std::nullopt)
        : _token(std::move(token)) {}
    // A copy: co_return of a member would let the coroutine promise move it away.
    QCoro::Task<std::optional<QString>> read() override {
        co_return std::optional<QString>(_token);
    }
    QCoro::Task<void> write(QString token) override {
        _token = std::move(token);
        co_return;
    }
    QCoro::Task<void> remove() override {
        _token.reset();
        co_return;
    }

private:
    std::optional<QString> _token;
};

}  // namespace velmora
