// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/crypto/secrets.h"

#include <sodium.h>

#include <array>
#include <semaphore>
#include <stdexcept>

namespace velmora::server {
namespace {

// Each argon2id run takes 64 MiB; a few at a time keeps a burst of sign-ins from exhausting memory.
std::counting_semaphore<16> hashingSlots(2);

// Holds one of the two hashing slots for its lifetime. The constructor blocks until a slot is
// free, and the destructor gives it back even when hashing throws.
class HashingSlot {
public:
    HashingSlot() { hashingSlots.acquire(); }
    ~HashingSlot() { hashingSlots.release(); }
    // A copy would release a slot it never acquired.
    HashingSlot(const HashingSlot&) = delete;
    HashingSlot& operator=(const HashingSlot&) = delete;
};

template <std::size_t N>
std::string base64Url(const std::array<unsigned char, N>& bytes) {
    constexpr auto variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
    std::string text(sodium_base64_ENCODED_LEN(N, variant), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), variant);
    // The encoded length counts the closing NUL, which is cut off here: 32 bytes give 43
    // characters, 16 give 22.
    text.resize(text.find('\0'));
    return text;
}

template <std::size_t N>
std::string randomText() {
    std::array<unsigned char, N> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    return base64Url(bytes);
}

// Takes no slot itself: verifyPassword() already holds one when decoyHash() calls this, and
// waiting for a second could deadlock.
std::string hashUnlimited(std::string_view password) {
    std::array<char, crypto_pwhash_STRBYTES> out{};
    if (crypto_pwhash_str(out.data(), password.data(), password.size(),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        throw std::runtime_error("password hashing ran out of memory");
    }
    return std::string(out.data());
}

// Made once, on first use, with the same cost limits as a real hash.
const std::string& decoyHash() {
    static const std::string hash = hashUnlimited(randomText<32>());
    return hash;
}

}  // namespace

void initialiseSecrets() {
    // A repeated call returns 1, so only a negative result is a failure.
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium could not be initialised");
    }
}

std::string hashPassword(std::string_view password) {
    HashingSlot slot;
    return hashUnlimited(password);
}

bool verifyPassword(const std::string* hash, std::string_view password) {
    HashingSlot slot;
    const std::string& checked = hash ? *hash : decoyHash();
    const bool matches =
        crypto_pwhash_str_verify(checked.c_str(), password.data(), password.size()) == 0;
    // Even a match with the decoy counts as a refusal.
    return hash && matches;
}

std::string newToken() {
    return randomText<32>();
}

std::string tokenHash(std::string_view token) {
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(token.data()),
                       token.size());
    // The digest is 32 raw bytes, not hex, and may contain zeros, so it is copied by range.
    return std::string(digest.begin(), digest.end());
}

std::string newId() {
    return randomText<16>();
}

}  // namespace velmora::server
