// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/http/http_server.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <stdexcept>
#include <thread>
#include <vector>

#include "server/http/api_routes.h"
#include "server/http/http_replies.h"
#include "server/service/list_service.h"
#include "server/service/sync_service.h"
#include "server/service/task_service.h"

namespace velmora::server {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// Connections cost no thread while they wait; two threads keep both cores busy with TLS.
constexpr int ioThreads = 2;
// Requests block on SQLite and on password hashing; more workers than cores let reads overlap
// a write's commit.
constexpr int workerThreads = 8;
// After a failed accept (out of descriptors, say) the next one waits a moment.
constexpr auto acceptRetryDelay = std::chrono::milliseconds(100);

// Owns what the connections share and drives the server's start and stop. bind() opens the
// acceptor, run() queues the first accept and lends threads to io until no work is left, and
// stop() brings that end about. An accepted socket has to pass the limit per address before it
// becomes a session, and the sessions share one dispatcher and one worker pool. With TLS files
// they also share one TLS context.
std::optional<asio::ssl::context> tlsContext(const std::optional<TlsFiles>& files) {
    if (!files) {
        return std::nullopt;
    }
    std::optional<asio::ssl::context> context(std::in_place, asio::ssl::context::tls_server);
    const auto error = configureTlsContext(*context->native_handle(), *files);
    if (!error.empty()) {
        // Leaves through the constructor of HttpServer, so a server given TLS files never falls
        // back to plain HTTP.
        throw std::runtime_error(error);
    }
    return context;
}

/// Whether the Authorization header holds a live bearer token; any failure counts as no.
bool hasValidToken(AccountService& accounts, const std::string& authorization) {
    try {
        accounts.authenticate(bearerTokenOf(authorization));
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

// Members are built in the order of their declaration: the services come before the dispatcher
// that refers to them, and limits before the registry that reads its limit from there.
struct HttpServer::Engine {
    Engine(Store& store, std::FILE* log, const std::optional<TlsFiles>& tls, int sessionDays,
           HttpLimits httpLimits)
        : accounts(store, sessionDays),
          lists(store),
          tasks(store),
          sync(store),
          limits(httpLimits),
          dispatcher(
              apiRouter(Services{accounts, lists, tasks, sync}),
              [this](const std::string& authorization) {
                  return hasValidToken(accounts, authorization);
              },
              log),
          connections(limits.connectionsPerAddress),
          tls(tlsContext(tls)) {}

    // Keeps one accept pending and queues the next from its handler. The strand becomes the
    // socket's executor, so the handlers of one session run one at a time although two threads run
    // io.
    void accept() {
        acceptor.async_accept(
            asio::make_strand(io), [this](boost::system::error_code error, tcp::socket socket) {
                // Closing the acceptor completes the pending accept with an error. Returning here,
                // without a retry, lets io run out of work.
                if (!acceptor.is_open()) {
                    return;
                }
                if (error) {
                    retryTimer.expires_after(acceptRetryDelay);
                    retryTimer.async_wait([this](boost::system::error_code) { accept(); });
                    return;
                }
                admit(std::move(socket));
                accept();
            });
    }

    void admit(tcp::socket socket) {
        boost::system::error_code error;
        const auto peer = socket.remote_endpoint(error);
        if (error) {
            return;
        }
        // An IPv4 client of a dual-stack socket is named as itself, as in --trusted-proxy.
        auto ip = peer.address();
        if (ip.is_v6() && ip.to_v6().is_v4_mapped()) {
            ip = boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, ip.to_v6());
        }
        auto address = ip.to_string();
        // A refused connection is closed without an answer and was not counted, so there is
        // nothing to release. Once admitted, the session's destructor gives the place back.
        if (!connections.admit(address)) {
            socket.close(error);
            return;
        }
        startHttpSession(std::move(socket), std::move(address), context, tls ? &*tls : nullptr);
    }

    // Only queues the work on io, so a stop requested before run() takes effect as soon as run()
    // starts the threads.
    void stop() {
        asio::post(io, [this] {
            boost::system::error_code ignored;
            acceptor.close(ignored);
            // A cancelled wait still calls accept(), which fails on the closed acceptor and ends
            // at the is_open() check.
            retryTimer.cancel();
            connections.stopAll();
        });
    }

    AccountService accounts;
    ListService lists;
    TaskService tasks;
    SyncService sync;
    HttpLimits limits;
    RequestDispatcher dispatcher;
    ConnectionRegistry connections;
    std::optional<asio::ssl::context> tls;
    asio::io_context io{ioThreads};
    asio::thread_pool workers{workerThreads};
    tcp::acceptor acceptor{io};
    asio::steady_timer retryTimer{io};
    SessionContext context{dispatcher, workers, connections, limits};
};

HttpServer::HttpServer(Store& store, std::FILE* log, const std::optional<TlsFiles>& tls,
                       int sessionDays, HttpLimits limits)
    : _engine(std::make_unique<Engine>(store, log, tls, sessionDays, limits)) {}

HttpServer::~HttpServer() {
    _engine->workers.join();
}

// Takes a numeric address or "localhost"; other names are not looked up and give -1. The port must
// lie within 0 to 65535, as the cast keeps only 16 bits.
int HttpServer::bind(const std::string& host, int port) {
    boost::system::error_code error;
    const auto address = asio::ip::make_address(host == "localhost" ? "127.0.0.1" : host, error);
    if (error) {
        return -1;
    }
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    auto& acceptor = _engine->acceptor;
    acceptor.open(endpoint.protocol(), error);
    if (!error) {
        acceptor.set_option(asio::socket_base::reuse_address(true), error);
    }
    if (!error) {
        acceptor.bind(endpoint, error);
    }
    if (!error) {
        acceptor.listen(asio::socket_base::max_listen_connections, error);
    }
    if (error) {
        // Leaves the acceptor closed, which is how run() recognises that there is nothing to
        // serve.
        acceptor.close(error);
        return -1;
    }
    // Asked of the socket, because for port 0 the system has chosen the number.
    return acceptor.local_endpoint().port();
}

bool HttpServer::run() {
    if (!_engine->acceptor.is_open()) {
        return false;
    }
    _running = true;
    // Has to come before io.run(), which returns at once when it has no work.
    _engine->accept();
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread serves as one of the ioThreads.
    for (int i = 1; i < ioThreads; ++i) {
        threads.emplace_back([this] { _engine->io.run(); });
    }
    _engine->io.run();
    for (auto& thread : threads) {
        thread.join();
    }
    _engine->workers.join();
    _running = false;
    return true;
}

void HttpServer::stop() {
    _engine->stop();
}

}  // namespace velmora::server
