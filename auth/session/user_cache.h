// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>

#include "auth/session/user.h"
#include "core/storage/key_value_store.h"

namespace velmora {

/// The last signed-in user, so a user whose server is out of reach still starts signed in.
class UserCache {
public:
    static constexpr const char* key = "signed_in_user";

    UserCache() = default;
    static std::shared_ptr<UserCache> preferences(std::shared_ptr<KeyValueStore> store);

    std::optional<User> read() const;
    void write(const User& user);
    void clear();

private:
    std::shared_ptr<KeyValueStore> _store;
    std::optional<User> _user;
};

}  // namespace velmora
