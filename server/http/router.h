// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "server/http/http_exchange.h"

namespace velmora::server {

/// The most any route accepts as a body, and what the account routes accept.
inline constexpr std::size_t maxBodyBytes = 16 * 1024 * 1024;
inline constexpr std::size_t maxAccountBodyBytes = 4 * 1024;

struct RouteOptions {
    std::size_t bodyLimit = maxBodyBytes;
    /// The route answers 401 without a valid bearer token, so its body can wait for one.
    bool needsToken = true;
};

/// Finds the route of a request by method and path. Patterns are paths whose segments that
/// start with ':' match any one non-empty segment, as in "/api/v1/todo/lists/:id".
class Router {
public:
    using Handler = std::function<void(const HttpRequest&, HttpResponse&)>;

    struct Route {
        std::string method;
        std::vector<std::string> segments;
        Handler handler;
        std::size_t bodyLimit;
        /// The route answers 401 without a valid bearer token, so its body can wait for one.
        bool needsToken;
    };

    using Options = RouteOptions;

    void add(std::string method, const std::string& pattern, Handler handler, Options options);
    void get(const std::string& pattern, Handler handler, Options options = {});
    void post(const std::string& pattern, Handler handler, Options options = {});
    void patch(const std::string& pattern, Handler handler, Options options = {});
    void del(const std::string& pattern, Handler handler, Options options = {});

    /// The route of the method and (still encoded) path, with its decoded parameters; nullopt
    /// when there is none.
    std::optional<std::pair<const Route*, std::vector<std::string>>> find(
        const std::string& method, const std::string& path) const;

private:
    std::vector<Route> _routes;
};

/// Percent-decoding of one path segment or query part; '+' is a space only in a query.
std::string percentDecoded(std::string_view text, bool inQuery = false);

}  // namespace velmora::server
