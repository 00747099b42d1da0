// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/api/server_address.h"

#include "core/api/api_base_url.h"
#include "core/api/api_providers.h"
#include "core/core_log.h"

namespace velmora {

// Keeps the server address in force and the server of the stored sign-in, in memory and, when one
// is attached, in a key-value store. One pair of helpers does the reading and writing: a stored
// value wins over the one in memory, and whatever is found is checked again before use. The
// controller saves a new choice first and then publishes it, which updates the base address that
// server access is built on.
ServerAddressStore::ServerAddressStore(QString fallback) : _fallback(std::move(fallback)) {}

std::shared_ptr<ServerAddressStore> ServerAddressStore::preferences(
    std::shared_ptr<KeyValueStore> store, QString fallback) {
    auto result = std::make_shared<ServerAddressStore>(std::move(fallback));
    result->_store = std::move(store);
    return result;
}

QString ServerAddressStore::current() const {
    // Already checked by useForThisRun, so it is returned as it stands.
    if (_thisRun) {
        return *_thisRun;
    }
    return _read(key).value_or(_fallback);
}

void ServerAddressStore::useForThisRun(const QString& url) {
    _thisRun = checkApiBaseUrl(url);
}

void ServerAddressStore::choose(const QString& url) {
    // Checking comes first, so a rejected address leaves both the earlier choice and this run's
    // address untouched. The reset is needed because current() would otherwise go on returning
    // this run's address.
    const QString checked = checkApiBaseUrl(url);
    _thisRun.reset();
    _write(key, checked);
}

QString ServerAddressStore::sessionServer() const {
    return _read(sessionKey).value_or(_fallback);
}

void ServerAddressStore::setSessionServer(const QString& url) {
    // Stored as given; the check happens when _read fetches it.
    _write(sessionKey, url);
}

// A stored address that is no longer acceptable is passed over, never used.
std::optional<QString> ServerAddressStore::_read(const char* name) const {
    // This compares pointers, not text, so callers must pass the class constants `key` or
    // `sessionKey` themselves. The value in memory is the starting point and remains when the
    // store has no entry or throws.
    std::optional<QString> value = name == key ? _chosen : _session;
    if (_store) {
        try {
            if (const auto stored = _store->getString(QString::fromLatin1(name))) {
                value = stored;
            }
        } catch (const std::exception& e) {
            qCWarning(lcCore) << "cannot read" << name << "-" << e.what();
        }
    }
    if (!value) {
        return std::nullopt;
    }
    try {
        return checkApiBaseUrl(*value);
    } catch (const std::exception& e) {
        qCWarning(lcCore) << "ignoring the stored" << name << "-" << e.what();
        // Having no value makes current() and sessionServer() use the fallback.
        return std::nullopt;
    }
}

void ServerAddressStore::_write(const char* name, const QString& value) {
    (name == key ? _chosen : _session) = value;
    // Memory is set before this, so a failed write is only logged and _read can still find the
    // value when the store holds none.
    if (_store && !_store->setString(QString::fromLatin1(name), value)) {
        qCWarning(lcCore) << "cannot store" << name;
    }
}

const Provider<std::shared_ptr<ServerAddressStore>> serverAddressStoreProvider(
    QStringLiteral("serverAddressStoreProvider"),
    [](Ref&) { return std::make_shared<ServerAddressStore>(resolveApiBaseUrl()); });

const NotifierProvider<ServerAddressController> serverAddressProvider(
    QStringLiteral("serverAddressProvider"));

QString ServerAddressController::build() {
    // Read once rather than watched: the store sends no notifications, so later changes arrive
    // through choose().
    return ref().read(serverAddressStoreProvider)->current();
}

void ServerAddressController::choose(const QString& url) {
    const std::shared_ptr<ServerAddressStore> store = ref().read(serverAddressStoreProvider);
    store->choose(url);
    // Compares with what the store now returns, not with `url`, which may differ by spaces or a
    // trailing slash. Choosing the same server again therefore sets no new state.
    if (store->current() != state()) {
        setState(store->current());
    }
}

ProviderOverride apiBaseUrlFollowingServerAddress() {
    // Watching makes the base address be computed again whenever the controller publishes another
    // server.
    return apiBaseUrlProvider.overrideWith(
        [](Ref& ref) { return ref.watch(serverAddressProvider); });
}

}  // namespace velmora
