// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "core/api/server_address.h"
#include "core/api/token_store.h"

namespace velmora {

/// The token store as the program uses it: a token belongs to the server it came from, and is
/// neither sent to nor removed by another server in force (one chosen later, or given for one
/// run), which then sees no sign-in.
class ServerBoundTokenStore : public TokenStore {
public:
    ServerBoundTokenStore(std::shared_ptr<TokenStore> inner,
                          std::shared_ptr<ServerAddressStore> servers);

    QCoro::Task<std::optional<QString>> read() override;
    QCoro::Task<void> write(QString token) override;
    QCoro::Task<void> remove() override;
    const TokenStore& inner() const { return *_inner; }

private:
    bool _ownServer() const;

    std::shared_ptr<TokenStore> _inner;
    std::shared_ptr<ServerAddressStore> _servers;
};

/// Whether a token written to `store` is still there after a restart: only in the device's
/// secure storage, and not once that fell back to memory for want of a keychain.
bool keepsTokenAcrossRestarts(const TokenStore& store);

}  // namespace velmora
