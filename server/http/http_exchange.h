// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmora::server {

/// A request as the routes see it: read whole, its path split from the query.
struct HttpRequest {
    std::string method;
    /// The path as sent, still percent-encoded.
    std::string path;
    /// Query parameters, decoded; a repeated name keeps its first value.
    std::map<std::string, std::string> query;
    std::string authorization;
    std::string body;
    std::string remoteAddress;
    /// The decoded captures of the route's pattern.
    std::vector<std::string> pathParams;

    const std::string& param(std::size_t index) const { return pathParams.at(index - 1); }
};

struct HttpResponse {
    int status = 200;
    std::string contentType;
    std::string body;
    /// Further header fields, such as Retry-After.
    std::vector<std::pair<std::string, std::string>> headers;
    /// The connection closes after this answer.
    bool close = false;
};

}  // namespace velmora::server
