// SPDX-License-Identifier: GPL-3.0-or-later
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <thread>

#include "server/crypto/secrets.h"
#include "server/http/http_server.h"
#include "server/server_options.h"
#include "server/service/account_service.h"
#include "server/storage/database_backup.h"
#include "server/storage/store.h"

namespace {

using namespace velmora::server;

// Starts the program: it reads the options, then either copies the database and exits or serves
// until a stop signal arrives. Serving blocks the stop signals first, then opens the store, clears
// out old data, binds the port and runs the server on the main thread. A second thread waits for a
// signal and asks the server to stop; two atomic flags tell each thread how far the other has
// come, so that both end whichever finishes first.
constexpr std::int64_t historyRetentionMillis = 180LL * 24 * 60 * 60 * 1000;

// A bare file name such as server.db has no parent path, and there is then nothing to create. New
// folders get the umask set in main().
void prepareDatabaseFolder(const std::string& path) {
    const auto folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder);
    }
}

/// Blocks the stop signals in every thread; one waiting thread turns them into a clean stop.
sigset_t stopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    // Threads inherit the mask of the thread that starts them, so this must run before any other
    // thread exists.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

HttpLimits httpLimits(const ServerOptions& options) {
    HttpLimits limits;
    limits.headTimeout = std::chrono::seconds(options.headTimeoutSeconds);
    limits.bodyTimeout = std::chrono::seconds(options.bodyTimeoutSeconds);
    limits.connectionsPerAddress = static_cast<std::size_t>(options.connectionsPerAddress);
    limits.trustedProxies = options.trustedProxies;
    return limits;
}

// An empty result makes the server speak plain HTTP.
std::optional<TlsFiles> tlsFiles(const ServerOptions& options) {
    if (!options.usesTls()) {
        return std::nullopt;
    }
    return TlsFiles{options.tlsCertificatePath, options.tlsKeyPath};
}

int backup(const ServerOptions& options) {
    if (isPostgresLocation(options.databasePath)) {
        // main() reports this type of exception with the usage text and exit code 2.
        throw std::invalid_argument(
            "--backup copies SQLite databases; back PostgreSQL up with pg_dump");
    }
    backupDatabase(options.databasePath, options.backupPath);
    std::printf("copied %s to %s\n", options.databasePath.c_str(), options.backupPath.c_str());
    return 0;
}

// Returns the exit code: 2 when plain HTTP is refused, 1 when listening or running fails, 0 after
// a normal stop.
int serve(const ServerOptions& options) {
    if (!mayListenOn(options)) {
        std::fprintf(stderr,
                     "velmora_server: refusing to serve plain HTTP on %s; use --tls-cert and "
                     "--tls-key, or pass --public to allow it\n",
                     options.host.c_str());
        return 2;
    }
    std::fputs(plainHttpWarning(options).c_str(), stderr);
    // A write to a connection the client has closed then fails with an error instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);
    const auto signals = stopSignals();
    initialiseSecrets();
    // A PostgreSQL address is not a file path, so no folder is made for it.
    if (!isPostgresLocation(options.databasePath)) {
        prepareDatabaseFolder(options.databasePath);
    }
    const auto store = openStore(options.databasePath);
    store->write([&](StoreTxn& txn) {
        // The retention is 180 days, or 15,552,000,000 ms, which needs 64 bits. This clean-up runs
        // once per start.
        txn.pruneHistoryBefore(txn.now() - historyRetentionMillis);
        txn.deleteTokensUnusedSince(txn.now() - options.sessionDays * millisPerDay);
    });

    // The server uses the store by reference; being declared later, it is destroyed first.
    HttpServer server(*store, stderr, tlsFiles(options), options.sessionDays, httpLimits(options));
    const int port = server.bind(options.host, options.port);
    if (port < 0) {
        std::fprintf(stderr, "velmora_server: cannot listen on %s:%d\n", options.host.c_str(),
                     options.port);
        return 1;
    }
    // Prints the bound port, which differs from the requested one when that was 0.
    std::printf("listening on %s:%d\n", options.host.c_str(), port);
    // Output to a pipe or file is buffered, so without the flush a waiting parent process would
    // not see the line yet.
    std::fflush(stdout);

    std::atomic<bool> signalled = false;
    // Ends the stopper's wait when run() returns without isRunning() being seen as true; the loop
    // could otherwise spin forever.
    std::atomic<bool> finished = false;
    std::thread stopper([&server, &signalled, &finished, signals] {
        int received = 0;
        sigwait(&signals, &received);
        signalled = true;
        // A signal right after start-up can come before the server runs, when stop() does nothing.
        while (!finished && !server.isRunning()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        server.stop();
    });
    const bool ok = server.run();
    // Must be set before the stopper is woken and joined, since its loop checks it.
    finished = true;
    if (!signalled) {
        // Serving ended on its own: wake the stopper so it can be joined.
        pthread_kill(stopper.native_handle(), SIGTERM);
    }
    // The stopper uses local variables by reference, and destroying an unjoined thread would
    // terminate the process.
    stopper.join();
    return ok ? 0 : 1;
}

}  // namespace

// Exit codes are 0 for success, 2 for bad arguments and 1 for other failures. The invalid_argument
// handler has to come first because the type derives from std::exception.
int main(int argc, char** argv) {
    try {
        const auto options = parseServerOptions(std::vector<std::string>(argv + 1, argv + argc));
        if (options.showHelp) {
            std::fputs(serverUsage, stdout);
            return 0;
        }
        if (options.showVersion) {
            std::fputs("velmora_server " VELMORA_VERSION "\n", stdout);
            return 0;
        }
        // The database and its copies hold password and token hashes: this user's only.
        umask(077);
        return options.backupPath.empty() ? serve(options) : backup(options);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "velmora_server: %s\n%s", e.what(), serverUsage);
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmora_server: %s\n", e.what());
        return 1;
    }
}
