// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "core/providers/notifier_provider.h"
#include "core/providers/provider.h"
#include "core/storage/key_value_store.h"

namespace velmora {

/// The server this device talks to: the address the user chose on the sign-in screens, kept in
/// the device preferences under "server_address", one given for this run only, or else the
/// build's default. It also remembers which server the stored sign-in belongs to
/// ("session_server"), so that a token is never sent to another server.
class ServerAddressStore {
public:
    static constexpr const char* key = "server_address";
    static constexpr const char* sessionKey = "session_server";

    /// In memory only; `fallback` is the address in force until one is chosen.
    explicit ServerAddressStore(QString fallback);
    static std::shared_ptr<ServerAddressStore> preferences(std::shared_ptr<KeyValueStore> store,
                                                           QString fallback);

    /// The build's default, or the one this store was made with.
    const QString& fallback() const { return _fallback; }
    /// The address in force: this run's, the chosen one, or the fallback.
    QString current() const;
    /// Uses `url` for this run, ahead of the chosen one, without storing it. Throws
    /// FormatException when it is not a usable base address.
    void useForThisRun(const QString& url);
    /// Keeps `url` for this and every later start. Throws FormatException as above.
    void choose(const QString& url);

    /// The server the stored sign-in came from; a sign-in from before servers could be chosen
    /// came from the fallback.
    QString sessionServer() const;
    void setSessionServer(const QString& url);

private:
    std::optional<QString> _read(const char* name) const;
    void _write(const char* name, const QString& value);

    std::shared_ptr<KeyValueStore> _store;
    QString _fallback;
    std::optional<QString> _thisRun;
    std::optional<QString> _chosen;
    std::optional<QString> _session;
};

/// Follows the server choice and keeps it in the store.
class ServerAddressController : public Notifier<QString> {
public:
    QString build() override;
    /// Switches to `url` (checked) for this and later starts. Throws FormatException.
    void choose(const QString& url);
};

/// Default: in memory, with the build's address.
extern const Provider<std::shared_ptr<ServerAddressStore>> serverAddressStoreProvider;
extern const NotifierProvider<ServerAddressController> serverAddressProvider;

/// `apiBaseUrlProvider` following `serverAddressProvider`, as the program installs it.
ProviderOverride apiBaseUrlFollowingServerAddress();

}  // namespace velmora
