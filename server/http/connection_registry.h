// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace velmora::server {

/// A connection that can be asked to end once it has answered the request under way.
class StoppableConnection {
public:
    virtual ~StoppableConnection() = default;
    /// Safe from any thread: an idle connection closes at once, a busy one after its answer.
    virtual void stopWhenIdle() = 0;
};

/// The open connections: how many each address holds, against a limit, and who to stop.
class ConnectionRegistry {
public:
    explicit ConnectionRegistry(std::size_t perAddress) : _perAddress(perAddress) {}

    /// Counts a new connection of the address; false (and nothing counted) at the limit.
    bool admit(const std::string& address);
    /// Adds the connection to those stopped by stopAll; stops it at once when that has run.
    void track(const std::shared_ptr<StoppableConnection>& connection);
    /// A connection of the address has closed.
    void release(const std::string& address, const StoppableConnection* connection);
    /// Asks every open connection, and every one tracked later, to stop when idle.
    void stopAll();

private:
    std::size_t _perAddress;
    std::mutex _mutex;
    std::unordered_map<std::string, std::size_t> _counts;
    std::unordered_map<const StoppableConnection*, std::weak_ptr<StoppableConnection>> _open;
    bool _stopping = false;
};

}  // namespace velmora::server
