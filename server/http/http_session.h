// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/thread_pool.hpp>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "server/http/connection_registry.h"
#include "server/http/request_dispatcher.h"

namespace velmora::server {

/// What one connection may cost: time to send a request head (also the idle time allowed between
/// kept-alive requests) and a body, and the size of a head.
struct HttpLimits {
    std::chrono::milliseconds headTimeout{10000};
    std::chrono::milliseconds bodyTimeout{60000};
    std::chrono::milliseconds writeTimeout{60000};
    std::size_t headBytes = 16 * 1024;
    std::size_t headFields = 100;
    std::size_t connectionsPerAddress = 64;
    /// Peers whose X-Forwarded-For names the client; see clientAddress.
    std::vector<std::string> trustedProxies;
};

/// What every connection shares; outlives them all.
struct SessionContext {
    RequestDispatcher& dispatcher;
    boost::asio::thread_pool& workers;
    ConnectionRegistry& connections;
    const HttpLimits& limits;
};

/// Serves HTTP/1.1 on an accepted socket (whose executor is a strand of its own) until the peer
/// leaves, a limit is broken or the server stops; over TLS when a context is given. The address
/// must already be admitted by the registry, which is told when the connection ends.
void startHttpSession(boost::asio::ip::tcp::socket socket, std::string address,
                      SessionContext& context, boost::asio::ssl::context* tls);

}  // namespace velmora::server
