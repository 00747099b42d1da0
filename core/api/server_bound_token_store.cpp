// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/api/server_bound_token_store.h"

#include "core/api/secure_token_store.h"
#include "core/core_log.h"

namespace velmora {

// Wraps another token store and records, on each write, which server the token came from, so that
// reads and removals count only while that server is still the current one.
// `keepsTokenAcrossRestarts` looks through such wrappers, however deeply nested, to the store that
// really holds the token.
ServerBoundTokenStore::ServerBoundTokenStore(std::shared_ptr<TokenStore> inner,
                                             std::shared_ptr<ServerAddressStore> servers)
    : _inner(std::move(inner)), _servers(std::move(servers)) {}

bool ServerBoundTokenStore::_ownServer() const {
    return _servers->sessionServer() == _servers->current();
}

bool keepsTokenAcrossRestarts(const TokenStore& store) {
    if (const auto* bound = dynamic_cast<const ServerBoundTokenStore*>(&store)) {
        return keepsTokenAcrossRestarts(bound->inner());
    }
    if (const auto* secure = dynamic_cast<const SecureTokenStore*>(&store)) {
        return secure->persistent();
    }
    return false;
}

QCoro::Task<std::optional<QString>> ServerBoundTokenStore::read() {
    std::optional<QString> token = co_await _inner->read();
    if (token && !_ownServer()) {
        qCDebug(lcCore) << "the stored sign-in belongs to another server; not using it here";
        co_return std::nullopt;
    }
    co_return token;
}

QCoro::Task<void> ServerBoundTokenStore::write(QString token) {
    // Taken before the wait: the current server may change while the inner write is suspended, and
    // the token belongs to the one in force at the start.
    const QString server = _servers->current();
    co_await _inner->write(std::move(token));
    // Reached only if the inner write did not throw, so a failed write leaves the recorded server
    // as it was.
    _servers->setSessionServer(server);
}

QCoro::Task<void> ServerBoundTokenStore::remove() {
    if (_ownServer()) {
        co_await _inner->remove();
    }
}

}  // namespace velmora
