// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/tests/support/server_process.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

// Starts the server binary as a child process, learns its port from the first line it prints, and
// ends it again. The constructor and runToExit both go through spawn, which hands back the pid and
// the read end of a pipe on the child's stdout; readLine then waits for a line there and
// waitForExit reaps the child. The constructor keeps pid and pipe as members until stop resets
// them, while runToExit is done with both before it returns.
extern char** environ;

namespace velmora::server::testing {
namespace {

constexpr int startTimeoutMillis = 20000;

struct Spawned {
    pid_t pid;
    int stdoutFd;
};

// The caller takes over both results: the pid has to be waited for and the descriptor closed. When
// the binary cannot be started, both pipe ends are closed before the throw.
Spawned spawn(const std::vector<std::string>& arguments, const std::string& logPath = "/dev/null") {
    int fds[2];
    if (pipe(fds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logPath.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);

    const auto bin = ServerProcess::binary();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(bin.c_str()));
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    pid_t pid = -1;
    const int rc = posix_spawn(&pid, bin.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end, or a child that dies early would never cause end of
    // file and readLine would sit out its whole timeout.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        throw std::runtime_error("cannot start " + bin);
    }
    return Spawned{pid, fds[0]};
}

/// Reads up to the first newline, waiting at most the timeout; empty when nothing came.
std::string readLine(int fd, int timeoutMillis) {
    // The result can run past the newline, since a read takes up to 256 bytes at once, and it can
    // be a partial line when the output ends or time runs out.
    std::string line;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMillis);
    while (line.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        pollfd pfd{fd, POLLIN, 0};
        // The time left is tested first because poll takes a negative timeout as "wait forever".
        if (left <= 0 || poll(&pfd, 1, static_cast<int>(left)) <= 0) {
            break;
        }
        char buffer[256];
        const auto n = read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        line.append(buffer, static_cast<std::size_t>(n));
    }
    return line;
}

// Checks every 10 ms whether the child has ended. Past the deadline it kills and reaps the child
// and gives -1, the same value as for a child ended by a signal.
int waitForExit(pid_t pid, int timeoutMillis) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMillis);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::string ServerProcess::binary() {
    const char* bin = std::getenv("VELMORA_SERVER_BIN");
    if (!bin || !*bin) {
        throw std::runtime_error("VELMORA_SERVER_BIN does not name the server binary");
    }
    return bin;
}

std::string ServerProcess::temporaryFolder() {
    auto pattern = (std::filesystem::temp_directory_path() / "velmora-server-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so the text returned below is the real folder name.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    return pattern;
}

ServerProcess::ServerProcess(std::string databasePath, std::vector<std::string> extraArguments) {
    _folder = temporaryFolder();
    if (databasePath.empty()) {
        databasePath = _folder + "/server.db";
    }
    _databasePath = databasePath;
    // Port 0 lets the system choose a free port, so the number is known only from the line the
    // server prints.
    std::vector<std::string> arguments{"--host", "127.0.0.1", "--port", "0", "--db", databasePath};
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    const auto spawned = spawn(arguments, _folder + "/server.log");
    _pid = spawned.pid;
    _stdout = spawned.stdoutFd;
    const auto line = readLine(_stdout, startTimeoutMillis);
    const auto colon = line.rfind(':');
    if (line.rfind("listening on ", 0) != 0 || colon == std::string::npos) {
        // The destructor does not run when a constructor throws, so the child has to be ended
        // here. The log is read afterwards and so includes its last messages.
        stop();
        throw std::runtime_error("the server did not start: " + line + logText());
    }
    _port = std::atoi(line.c_str() + colon + 1);
}

ServerProcess::~ServerProcess() {
    stop();
    std::error_code ignored;
    std::filesystem::remove_all(_folder, ignored);
}

std::size_t ServerProcess::residentKiB() const {
    std::ifstream status("/proc/" + std::to_string(_pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            // For "VmRSS:    5120 kB" the text after the six-character label gives 5120; stoul
            // skips the blanks and stops before the unit.
            return std::stoul(line.substr(6));
        }
    }
    return 0;
}

std::string ServerProcess::logText() const {
    std::ifstream file(_folder + "/server.log");
    return std::string(std::istreambuf_iterator<char>(file), {});
}

int ServerProcess::stop() {
    // A second call ends here. The guard also matters because kill with pid -1 would signal every
    // process it may reach.
    if (_pid <= 0) {
        return -1;
    }
    kill(_pid, SIGTERM);
    const int status = waitForExit(_pid, 10000);
    _pid = -1;
    if (_stdout >= 0) {
        // The pipe stays open until the child is gone, since writing to a pipe without a reader
        // raises SIGPIPE.
        close(_stdout);
        _stdout = -1;
    }
    return status;
}

std::pair<int, std::string> ServerProcess::runToExit(const std::vector<std::string>& arguments) {
    const auto spawned = spawn(arguments);
    const auto output = readLine(spawned.stdoutFd, 5000);
    const int status = waitForExit(spawned.pid, 5000);
    close(spawned.stdoutFd);
    return {status, output};
}

}  // namespace velmora::server::testing
