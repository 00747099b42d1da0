// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "server/http/http_session.h"
#include "server/http/tls_context.h"
#include "server/service/account_service.h"
#include "server/storage/store.h"

namespace velmora::server {

/// The HTTP side of the server: connections served by a few event-driven threads, the API
/// routes run on a pool of workers (they block on the database and on password hashing), error
/// answers for everything the routes don't handle, and one log line per request.
class HttpServer {
public:
    /// Log lines go to the given stream (never a token or a body). With TLS files the server
    /// speaks HTTPS only; throws std::runtime_error when they can't be used.
    HttpServer(Store& store, std::FILE* log, const std::optional<TlsFiles>& tls = std::nullopt,
               int sessionDays = defaultSessionDays, HttpLimits limits = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    /// Binds to the address; port 0 picks a free port. Gives the port, or -1 on failure.
    int bind(const std::string& host, int port);
    /// Serves until stop() is called and the requests under way have been answered.
    bool run();
    /// Safe from any thread, also before run(): stops accepting, closes idle connections and
    /// lets the others finish their request.
    void stop();
    bool isRunning() const { return _running; }

private:
    struct Engine;

    std::unique_ptr<Engine> _engine;
    std::atomic<bool> _running = false;
};

}  // namespace velmora::server
