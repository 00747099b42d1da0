// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/http/request_dispatcher.h"

#include <exception>

#include "server/http/http_replies.h"
#include "server/storage/store.h"

namespace velmora::server {
namespace {

// Turns a request into a finished response, even when its handler throws: handle looks up the
// route, stores the path parameters in the request, runs the handler and converts what it throws
// into an error answer, then logs the result. refuse builds and logs the answer for a request that
// is turned away before that. Nothing here reads a route's needsToken, so checking a token through
// tokenIsValid is a separate call. Log writes take _logMutex, as several threads may share the one
// FILE.
constexpr std::size_t maxLoggedPath = 200;

/// The text as it goes into the log: no control characters, so a path can't forge lines.
std::string loggable(const std::string& text) {
    std::string result = text.substr(0, maxLoggedPath);
    // The cast keeps bytes from 0x80 up, as in UTF-8 text, from counting as negative and turning
    // into '?'. Paths arrive decoded, so "/a%0Ab" holds a real line feed here and is logged as
    // "/a?b".
    for (auto& c : result) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = '?';
        }
    }
    return result;
}

ApiError notFound() {
    return ApiError(404, "not_found", "There is nothing at this address.");
}

}  // namespace

RequestDispatcher::RequestDispatcher(Router router, TokenCheck tokenCheck, std::FILE* log)
    : _router(std::move(router)), _tokenCheck(std::move(tokenCheck)), _log(log) {}

HttpResponse RequestDispatcher::handle(HttpRequest& request, Clock::time_point received) {
    HttpResponse response;
    try {
        auto match = _router.find(request.method, request.path);
        // A known path with the wrong method ends here too, and so gets 404 rather than 405.
        if (!match) {
            throw notFound();
        }
        request.pathParams = std::move(match->second);
        match->first->handler(request, response);
    } catch (const ApiError& error) {
        sendError(response, error);
    } catch (const StoreBusy& e) {
        logInternal("database busy", e.what());
        sendError(response, ApiError(503, "server_busy", "The server is busy. Try again shortly.",
                                     Json{{"retryAfter", 1}}));
    } catch (const std::exception& e) {
        logInternal("internal error", e.what());
        sendError(response, ApiError(500, "internal_error", "Something went wrong on the server."));
    } catch (...) {
        sendError(response, ApiError(500, "internal_error", "Something went wrong on the server."));
    }
    // Runs after the catch blocks, so failed requests are logged with their final status. Its
    // flush also pushes out what logInternal wrote.
    logLine(request.method, percentDecoded(request.path), response.status, received);
    return response;
}

HttpResponse RequestDispatcher::refuse(const ApiError& error, const std::string& method,
                                       const std::string& path, Clock::time_point received) {
    HttpResponse response;
    sendError(response, error);
    response.close = true;
    logLine(method.empty() ? "-" : method, path.empty() ? "-" : percentDecoded(path),
            response.status, received);
    return response;
}

void RequestDispatcher::logInternal(const char* what, const char* detail) {
    std::lock_guard lock(_logMutex);
    std::fprintf(_log, "%s: %s\n", what, detail);
}

void RequestDispatcher::logLine(const std::string& method, const std::string& path, int status,
                                Clock::time_point received) {
    // Taken before the lock, so that waiting for other threads doesn't count as request time.
    const auto elapsed = std::chrono::duration<double, std::milli>(Clock::now() - received).count();
    std::lock_guard lock(_logMutex);
    std::fprintf(_log, "%s %s %d %.1fms\n", loggable(method).c_str(), loggable(path).c_str(),
                 status, elapsed);
    std::fflush(_log);
}

}  // namespace velmora::server
