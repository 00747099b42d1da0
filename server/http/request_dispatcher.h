// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>

#include "server/api_error.h"
#include "server/http/http_exchange.h"
#include "server/http/router.h"

namespace velmora::server {

/// Runs requests through their routes on a worker thread: error answers for everything the
/// routes refuse or don't handle, and one log line per request (never a token or a body).
class RequestDispatcher {
public:
    using TokenCheck = std::function<bool(const std::string& authorization)>;
    using Clock = std::chrono::steady_clock;

    RequestDispatcher(Router router, TokenCheck tokenCheck, std::FILE* log);

    const Router& router() const { return _router; }

    /// Whether the Authorization header holds a valid bearer token; blocks on the database.
    bool tokenIsValid(const std::string& authorization) const { return _tokenCheck(authorization); }

    /// The answer of the request's route; blocks on the database and on password hashing.
    HttpResponse handle(HttpRequest& request, Clock::time_point received);

    /// An error answer given before the request reached a route; logged too.
    HttpResponse refuse(const ApiError& error, const std::string& method, const std::string& path,
                        Clock::time_point received);

    void logLine(const std::string& method, const std::string& path, int status,
                 Clock::time_point received);

private:
    void logInternal(const char* what, const char* detail);

    Router _router;
    TokenCheck _tokenCheck;
    std::FILE* _log;
    std::mutex _logMutex;
};

}  // namespace velmora::server
