// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace velmora::server {

/// Back-off after failed sign-ins, kept per account and per address: from the fifth failure
/// within a quarter of an hour, each failure blocks further attempts for twice as long as the
/// one before (a minute first), at most a quarter of an hour. Held in memory only.
class SignInThrottle {
public:
    /// Monotonic milliseconds; tests pass their own.
    using Clock = std::function<std::int64_t()>;

    static constexpr int freeFailures = 4;
    static constexpr std::int64_t windowMillis = 15 * 60 * 1000;
    static constexpr std::int64_t firstBlockMillis = 60 * 1000;
    static constexpr std::int64_t maxBlockMillis = windowMillis;

    explicit SignInThrottle(Clock clock = steadyClock);

    static std::int64_t steadyClock();

    /// Milliseconds until the account and the address may try again; 0 when they may now.
    std::int64_t waitMillis(const std::string& account, const std::string& address);
    void recordFailure(const std::string& account, const std::string& address);
    /// A correct password clears the account's failures (not the address's).
    void recordSuccess(const std::string& account);

private:
    struct Record {
        int failures = 0;
        std::int64_t lastFailure = 0;
        std::int64_t blockedUntil = 0;
    };

    std::int64_t waitFor(const std::string& key, std::int64_t now) const;
    void fail(const std::string& key, std::int64_t now);
    void pruneStale(std::int64_t now);

    Clock _clock;
    std::mutex _mutex;
    std::unordered_map<std::string, Record> _records;
};

}  // namespace velmora::server
