#include "server/http/http_server.h"

#include <chrono>
#include <exception>
#include <stdexcept>

#include "server/http/api_routes.h"
#include "server/http/http_replies.h"
#include "server/http/quick_ack_server.h"

namespace velmora::server {
namespace {

using Clock = std::chrono::steady_clock;

// A request is handled from routing to logging on one pool thread.
thread_local Clock::time_point requestStart;

constexpr std::size_t poolThreads = 16;
constexpr std::size_t maxLoggedPath = 200;

ApiError errorForStatus(int status) {
    switch (status) {
        case 404:
            return ApiError(404, "not_found", "There is nothing at this address.");
        case 413:
            return ApiError(413, "payload_too_large", "The request is too large.");
        case 414:
            return ApiError(414, "uri_too_long", "The address is too long.");
        case 400:
            return ApiError(400, "bad_request", "The request could not be read.");
        default:
            return ApiError(status, "error", "The request failed.");
    }
}

/// The path as it goes into the log: no control characters, so a path can't forge lines.
std::string loggablePath(const std::string& path) {
    std::string result = path.substr(0, maxLoggedPath);
    for (auto& c : result) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = '?';
        }
    }
    return result;
}

std::unique_ptr<httplib::Server> makeServer(const std::optional<TlsFiles>& tls) {
    if (!tls) {
        return std::make_unique<QuickAckServer>();
    }
    std::string error;
    auto server = std::make_unique<httplib::SSLServer>([&](SSL_CTX& context) {
        error = configureTlsContext(context, *tls);
        return error.empty();
    });
    if (!server->is_valid()) {
        throw std::runtime_error(error.empty() ? "cannot set up TLS" : error);
    }
    return server;
}

}  // namespace

HttpServer::HttpServer(Store& store, std::FILE* log, const std::optional<TlsFiles>& tls,
                       int sessionDays)
    : _accounts(store, sessionDays),
      _lists(store),
      _tasks(store),
      _sync(store),
      _server(makeServer(tls)),
      _log(log) {
    _server->new_task_queue = [] { return new httplib::ThreadPool(poolThreads); };
    _server->set_payload_max_length(maxBodyBytes);
    // Without it an answer's last segment waits for the client's delayed acknowledgement.
    _server->set_tcp_nodelay(true);
    _server->set_pre_routing_handler([](const httplib::Request& request, httplib::Response&) {
        requestStart = Clock::now();
        // A request without Content-Length or chunked encoding has an empty body (RFC 9112),
        // but this cpp-httplib would wait for the peer to close the connection. The request
        // object is not const where it lives, so it may be changed here.
        if (!request.has_header("Content-Length") && !request.has_header("Transfer-Encoding")) {
            const_cast<httplib::Request&>(request).set_header("Content-Length", "0");
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    _server->set_error_handler(httplib::Server::HandlerWithResponse(
        [](const httplib::Request&, httplib::Response& response) {
            if (response.body.empty()) {
                sendError(response, errorForStatus(response.status));
            }
            return httplib::Server::HandlerResponse::Handled;
        }));
    _server->set_exception_handler([this](const httplib::Request&, httplib::Response& response,
                                          std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            std::lock_guard lock(_logMutex);
            std::fprintf(_log, "internal error: %s\n", e.what());
        } catch (...) {
        }
        sendError(response, ApiError(500, "internal_error", "Something went wrong on the server."));
    });
    _server->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        logRequest(request, response);
    });
    addApiRoutes(*_server, Services{_accounts, _lists, _tasks, _sync});
}

int HttpServer::bind(const std::string& host, int port) {
    if (port == 0) {
        return _server->bind_to_any_port(host);
    }
    return _server->bind_to_port(host, port) ? port : -1;
}

bool HttpServer::run() {
    return _server->listen_after_bind();
}

void HttpServer::stop() {
    _server->stop();
}

void HttpServer::logRequest(const httplib::Request& request, const httplib::Response& response) {
    const auto elapsed =
        requestStart == Clock::time_point()
            ? 0.0
            : std::chrono::duration<double, std::milli>(Clock::now() - requestStart).count();
    requestStart = Clock::time_point();
    std::lock_guard lock(_logMutex);
    std::fprintf(_log, "%s %s %d %.1fms\n", loggablePath(request.method).c_str(),
                 loggablePath(request.path).c_str(), response.status, elapsed);
    std::fflush(_log);
}

}  // namespace velmora::server
