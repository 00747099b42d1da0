// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/tests/support/postgres_cluster.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <pqxx/connection>
#include <pqxx/nontransaction>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "server/tests/support/server_process.h"

// Runs a private PostgreSQL server for the tests and hands out databases on it. The first call of
// shared finds the installed programs, creates a cluster in a temporary folder and starts it; run
// carries out each of these commands and waits for it to end. createDatabase then returns the
// address of a new database, and dropDatabase takes such an address back. The destructor stops the
// server and removes the folder. PostgreSQL refuses to run as root, so under root the commands run
// as the postgres user.
extern char** environ;

namespace velmora::server::testing {
namespace {

// initdb creates this role and the addresses name it, so both must use the same value.
constexpr const char* superuser = "velmora";

int freePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port in the address is still zero, so the kernel picks a free one at bind, and
    // getsockname then reads which one it chose.
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("no free port for PostgreSQL");
    }
    close(fd);
    return ntohs(address.sin_port);
}

/// The newest installed server programs (Debian keeps them out of PATH).
std::string postgresBinFolder() {
    std::vector<std::filesystem::path> found;
    std::error_code error;
    // With the error code, a missing folder gives an empty loop instead of an exception, so the
    // clearer message below is reached.
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error)) {
        if (std::filesystem::exists(entry.path() / "bin/initdb")) {
            found.push_back(entry.path() / "bin");
        }
    }
    if (found.empty()) {
        throw std::runtime_error("PostgreSQL is not installed (scripts/install-deps.sh adds it)");
    }
    // Versions are compared as numbers, since as text "9" would sort after "16". The number is the
    // name of the folder above bin.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return std::stoi(a.parent_path().filename().string()) <
               std::stoi(b.parent_path().filename().string());
    });
    return found.back().string();
}

// A file that cannot be opened gives empty text, so an error message can be built before the
// server has written a log.
std::string readFile(const std::string& path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace

PostgresCluster& PostgresCluster::shared() {
    // Built on the first call and destroyed when the program exits normally. If the constructor
    // throws, the next call tries again.
    static PostgresCluster cluster;
    return cluster;
}

PostgresCluster::PostgresCluster() {
    _binFolder = postgresBinFolder();
    _folder = ServerProcess::temporaryFolder();
    // Must be set before the first run, which uses it to decide whether to switch user.
    _asPostgresUser = geteuid() == 0;
    if (_asPostgresUser) {
        const passwd* postgres = getpwnam("postgres");
        if (!postgres) {
            throw std::runtime_error("running as root needs the postgres system user");
        }
        // Only the owner may enter the folder after this, so it has to be handed to the postgres
        // user before initdb can write there.
        std::filesystem::permissions(_folder, std::filesystem::perms::owner_all);
        if (chown(_folder.c_str(), postgres->pw_uid, postgres->pw_gid) != 0) {
            throw std::runtime_error("cannot hand " + _folder + " to the postgres user");
        }
    }
    _port = freePort();
    const auto data = _folder + "/data";
    // The "trust" setting lets connections in without a password, which is why the addresses hold
    // none.
    run("initdb",
        {"-D", data, "-U", superuser, "-A", "trust", "-E", "UTF8", "--locale=C", "--no-sync"});
    // Durability settings off: the cluster lives for one test run.
    run("pg_ctl", {"-D", data, "-l", _folder + "/server.log", "-w", "-t", "60", "-o",
                   "-p " + std::to_string(_port) + " -k " + _folder +
                       " -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off"
                       " -c full_page_writes=off -c max_connections=300",
                   "start"});
    // Reached only if pg_ctl succeeded; with -w it waits up to 60 seconds for the server to be
    // ready.
    _started = true;
}

PostgresCluster::~PostgresCluster() {
    if (_started) {
        try {
            // An immediate stop skips the clean shutdown, which is enough as the data is deleted
            // next. The exception is caught because one that leaves a destructor ends the program.
            run("pg_ctl", {"-D", _folder + "/data", "-m", "immediate", "-w", "stop"});
        } catch (const std::exception&) {
            // Removing the folder below still frees the disk; the postmaster exits on its own
            // once it notices its data folder is gone.
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(_folder, ignored);
}

void PostgresCluster::run(const std::string& program,
                          const std::vector<std::string>& arguments) const {
    std::vector<std::string> command;
    if (_asPostgresUser) {
        // The "--" ends runuser's own options, so that arguments such as -U reach the PostgreSQL
        // program.
        command = {"/usr/sbin/runuser", "-u", "postgres", "--"};
    }
    command.push_back(_binFolder + "/" + program);
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of command, so command must be complete before this loop
    // and stay unchanged until the spawn. The loop takes references because a pointer into a copy
    // would be dead after each step.
    for (auto& part : command) {
        argv.push_back(part.data());
    }
    argv.push_back(nullptr);

    const auto log = _folder + "/" + program + ".out";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The actions run in the order they are added: standard output must already be the log file
    // when standard error is joined to it.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // The postgres user may not enter the caller's working folder.
    posix_spawn_file_actions_addchdir_np(&actions, "/");
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // The status means something only if the spawn and the wait succeeded, so those are tested
    // first. A program ended by a signal counts as failed too.
    if (rc != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        throw std::runtime_error(program + " failed: " + readFile(log) +
                                 readFile(_folder + "/server.log"));
    }
}

std::string PostgresCluster::address(const std::string& database) const {
    return std::string("postgresql://") + superuser + "@127.0.0.1:" + std::to_string(_port) + "/" +
           database;
}

void PostgresCluster::dropDatabase(const std::string& address) {
    // Connects to the "postgres" database, since PostgreSQL cannot drop the one in use by the
    // connection. The parameter hides the method of the same name, hence this->.
    pqxx::connection connection(this->address("postgres"));
    // PostgreSQL refuses to create or drop a database inside a transaction block, so the statement
    // must run outside one.
    pqxx::nontransaction txn(connection);
    // The name is what follows the last slash: an address ending in "/test_3" gives test_3.
    const auto name = address.substr(address.rfind('/') + 1);
    // FORCE ends connections that are still open to the database and would otherwise block the
    // drop.
    txn.exec("DROP DATABASE IF EXISTS " + txn.quote_name(name) + " WITH (FORCE)");
}

std::string PostgresCluster::createDatabase() {
    // The counter only goes up, so the names run test_1, test_2 and so on, and a dropped name is
    // not used again.
    const auto name = "test_" + std::to_string(++_databases);
    pqxx::connection connection(address("postgres"));
    pqxx::nontransaction txn(connection);
    // Our own name, not outside input; CREATE DATABASE takes no parameters.
    txn.exec("CREATE DATABASE " + txn.quote_name(name) + " TEMPLATE template0 STRATEGY FILE_COPY");
    return address(name);
}

}  // namespace velmora::server::testing
