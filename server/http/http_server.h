#pragma once

#include <httplib.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "server/http/tls_context.h"
#include "server/service/account_service.h"
#include "server/service/list_service.h"
#include "server/service/sync_service.h"
#include "server/service/task_service.h"
#include "server/storage/store.h"

namespace velmora::server {

inline constexpr std::size_t maxBodyBytes = 16 * 1024 * 1024;

/// The HTTP side of the server: the API routes on cpp-httplib's thread pool, error answers for
/// everything the routes don't handle, and one log line per request.
class HttpServer {
public:
    /// Log lines go to the given stream (never a token or a body). With TLS files the server
    /// speaks HTTPS only; throws std::runtime_error when they can't be used.
    HttpServer(Store& store, std::FILE* log, const std::optional<TlsFiles>& tls = std::nullopt,
               int sessionDays = defaultSessionDays);

    /// Binds to the address; port 0 picks a free port. Gives the port, or -1 on failure.
    int bind(const std::string& host, int port);
    /// Serves until stop() is called.
    bool run();
    /// Safe from any thread; has no effect before the server runs.
    void stop();
    bool isRunning() const { return _server->is_running(); }

private:
    void logRequest(const httplib::Request& request, const httplib::Response& response);

    AccountService _accounts;
    ListService _lists;
    TaskService _tasks;
    SyncService _sync;
    std::unique_ptr<httplib::Server> _server;
    std::FILE* _log;
    std::mutex _logMutex;
};

}  // namespace velmora::server
