// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace velmora::server::testing {

/// The real velmora_server (named by VELMORA_SERVER_BIN) running on a free port of 127.0.0.1,
/// by default with a new database in a temporary folder, its stderr in a log file there.
/// Stopped with SIGTERM when destroyed.
class ServerProcess {
public:
    explicit ServerProcess(std::string databasePath = {},
                           std::vector<std::string> extraArguments = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return _port; }
    const std::string& databasePath() const { return _databasePath; }
    /// What the server wrote to stderr: its request log.
    std::string logText() const;
    pid_t pid() const { return _pid; }
    /// The process's resident memory (VmRSS), to check what an attack costs.
    std::size_t residentKiB() const;

    /// Sends SIGTERM and waits; gives the exit status, or -1 when the process did not exit
    /// normally.
    int stop();

    /// The path of the server binary.
    static std::string binary();
    /// Runs the server with these arguments until it exits (at most a few seconds) and gives
    /// its exit status and what it wrote to stdout; for arguments that must be refused.
    static std::pair<int, std::string> runToExit(const std::vector<std::string>& arguments);

    /// A new empty temporary folder.
    static std::string temporaryFolder();

private:
    std::string _folder;
    std::string _databasePath;
    pid_t _pid = -1;
    int _stdout = -1;
    int _port = 0;
};

}  // namespace velmora::server::testing
