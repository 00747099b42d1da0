// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/service/sign_in_throttle.h"

#include <algorithm>
#include <chrono>

namespace velmora::server {
namespace {

// Enough for every address of a busy server; beyond it new keys go untracked until stale ones
// are dropped, so a flood of made-up accounts can't grow memory without bound.
constexpr std::size_t maxRecords = 100000;

// Counts failed sign-ins in one map, where a key prefix keeps an account and an address with the
// same text apart. Callers ask waitMillis before checking a password and report the result
// afterwards. Those entry points take the mutex; waitFor, fail and pruneStale expect it to be held
// and must not lock it again.
std::string accountKey(const std::string& account) {
    return "a " + account;
}

std::string addressKey(const std::string& address) {
    return "i " + address;
}

}  // namespace

SignInThrottle::SignInThrottle(Clock clock) : _clock(std::move(clock)) {}

std::int64_t SignInThrottle::steadyClock() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t SignInThrottle::waitMillis(const std::string& account, const std::string& address) {
    std::lock_guard lock(_mutex);
    const auto now = _clock();
    // The longer wait wins, so a blocked address can't go on by switching accounts, nor a blocked
    // account by switching addresses.
    return std::max(waitFor(accountKey(account), now), waitFor(addressKey(address), now));
}

void SignInThrottle::recordFailure(const std::string& account, const std::string& address) {
    std::lock_guard lock(_mutex);
    const auto now = _clock();
    fail(accountKey(account), now);
    fail(addressKey(address), now);
}

void SignInThrottle::recordSuccess(const std::string& account) {
    std::lock_guard lock(_mutex);
    _records.erase(accountKey(account));
}

std::int64_t SignInThrottle::waitFor(const std::string& key, std::int64_t now) const {
    const auto it = _records.find(key);
    return it == _records.end() ? 0 : std::max<std::int64_t>(0, it->second.blockedUntil - now);
}

void SignInThrottle::fail(const std::string& key, std::int64_t now) {
    auto it = _records.find(key);
    if (it == _records.end()) {
        if (_records.size() >= maxRecords) {
            pruneStale(now);
            if (_records.size() >= maxRecords) {
                return;
            }
        }
        it = _records.emplace(key, Record{}).first;
    }
    Record& record = it->second;
    // The window runs from the latest failure, not the first, so failures less than a quarter of
    // an hour apart keep adding up.
    if (now - record.lastFailure > windowMillis) {
        record.failures = 0;
    }
    ++record.failures;
    record.lastFailure = now;
    const int doublings = record.failures - freeFailures - 1;
    if (doublings >= 0) {
        // The fifth failure gives 0 doublings and one minute, the sixth two, the eighth eight; the
        // ninth would give 16 and is cut to 15. The test for 10 keeps the shift small however high
        // the count grows.
        const auto block = doublings >= 10
                               ? maxBlockMillis
                               : std::min(maxBlockMillis, firstBlockMillis << doublings);
        record.blockedUntil = now + block;
    }
}

void SignInThrottle::pruneStale(std::int64_t now) {
    std::erase_if(_records, [now](const auto& entry) {
        // An entry must be past the window and no longer blocking, so this stays right even if the
        // longest block is made longer than the window.
        return now - entry.second.lastFailure > windowMillis && entry.second.blockedUntil <= now;
    });
}

}  // namespace velmora::server
