// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace velmora::server {

/// Must run once before any other function here; throws when libsodium can't start.
void initialiseSecrets();

/// An argon2id hash string of the password.
std::string hashPassword(std::string_view password);

/// Whether the password matches the hash. Without a hash (no account, or one not yet claimed)
/// a hash is still checked, so the answer takes as long either way.
bool verifyPassword(const std::string* hash, std::string_view password);

/// A bearer token: 32 random bytes, base64url without padding.
std::string newToken();

/// The SHA-256 of a token, the only form in which tokens are stored.
std::string tokenHash(std::string_view token);

/// A random id for users and lists: 16 random bytes, base64url.
std::string newId();

}  // namespace velmora::server
