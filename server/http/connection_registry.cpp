// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/http/connection_registry.h"

#include <vector>

namespace velmora::server {

// Keeps two records under one mutex: how many connections an address holds, and which sessions to
// stop. admit() counts a connection before its session exists, track() adds the session, and
// release() undoes both when the session ends. The list holds weak pointers, so it keeps no
// session alive.
bool ConnectionRegistry::admit(const std::string& address) {
    std::lock_guard lock(_mutex);
    auto& count = _counts[address];
    if (count >= _perAddress) {
        // With a limit of 0 the lookup above has just created this entry, and it would stay behind
        // for every refused address.
        if (count == 0) {
            _counts.erase(address);
        }
        return false;
    }
    ++count;
    return true;
}

void ConnectionRegistry::track(const std::shared_ptr<StoppableConnection>& connection) {
    bool stopping = false;
    {
        std::lock_guard lock(_mutex);
        _open.emplace(connection.get(), connection);
        // Read under the same lock as the insert, so a connection is either in the list that
        // stopAll() copies or sees the flag here.
        stopping = _stopping;
    }
    if (stopping) {
        connection->stopWhenIdle();
    }
}

void ConnectionRegistry::release(const std::string& address,
                                 const StoppableConnection* connection) {
    std::lock_guard lock(_mutex);
    _open.erase(connection);
    const auto it = _counts.find(address);
    if (it != _counts.end() && --it->second == 0) {
        _counts.erase(it);
    }
}

void ConnectionRegistry::stopAll() {
    // Outlives the lock below: dropping the last reference to a session runs its destructor, which
    // calls release() and takes the same mutex.
    std::vector<std::shared_ptr<StoppableConnection>> open;
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        for (const auto& [key, weak] : _open) {
            if (auto connection = weak.lock()) {
                open.push_back(std::move(connection));
            }
        }
    }
    for (const auto& connection : open) {
        connection->stopWhenIdle();
    }
}

}  // namespace velmora::server
