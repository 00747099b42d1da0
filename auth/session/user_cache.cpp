// SPDX-License-Identifier: GPL-3.0-or-later
#include "auth/session/user_cache.h"
#include "auth/auth_log.h"

namespace velmora {

// Keeps the last user in memory and, when made with a store, also as JSON text under one key.
// Writing and clearing touch memory first; reading asks the store first and falls back to memory.
// A store that reports failure only causes a log line.
std::shared_ptr<UserCache> UserCache::preferences(std::shared_ptr<KeyValueStore> store) {
    auto cache = std::make_shared<UserCache>();
    cache->_store = std::move(store);
    return cache;
}

std::optional<User> UserCache::read() const {
    if (_store) {
        try {
            if (const auto text = _store->getString(QString::fromLatin1(key))) {
                return User::fromJson(parseJson(text->toUtf8()), storedJson);
            }
        } catch (const std::exception& e) {
            // Text that does not parse ends here, and the caller gets the in-memory user instead.
            qCWarning(lcAuth) << "cannot read the cached user:" << e.what();
        }
    }
    return _user;
}

void UserCache::write(const User& user) {
    _user = user;
    if (_store &&
        !_store->setString(QString::fromLatin1(key), QString::fromUtf8(dumpJson(user.toJson())))) {
        qCWarning(lcAuth) << "cannot store the signed-in user";
    }
}

void UserCache::clear() {
    _user.reset();
    if (_store && !_store->remove(QString::fromLatin1(key))) {
        qCWarning(lcAuth) << "cannot remove the signed-in user";
    }
}

}  // namespace velmora
