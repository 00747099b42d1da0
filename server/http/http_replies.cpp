// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/http/http_replies.h"

#include <strings.h>

#include "server/rules/text_rules.h"

namespace velmora::server {

// Fills in an HttpResponse for the routes and reads the token and query values out of a request.
// JSON answers all pass through sendJsonText(), which sets status, type and body together.
void sendJson(HttpResponse& response, const Json& body, int status) {
    sendJsonText(response, dumpJson(body), status);
}

void sendJsonText(HttpResponse& response, std::string text, int status) {
    response.status = status;
    // Clients read a body without a named charset as Latin-1.
    response.contentType = "application/json; charset=utf-8";
    response.body = std::move(text);
}

// The cleared content type makes the session leave that header field out.
void sendNoContent(HttpResponse& response) {
    response.status = 204;
    response.contentType.clear();
    response.body.clear();
}

void sendError(HttpResponse& response, const ApiError& error) {
    Json object{{"code", error.code()}, {"message", error.what()}};
    // Details land beside code and message, so a detail named "code" or "message" would replace
    // the standard one.
    for (const auto& [key, value] : error.details().items()) {
        object[key] = value;
    }
    sendJson(response, Json{{"error", std::move(object)}}, error.status());
    if (const auto it = error.details().find("retryAfter"); it != error.details().end()) {
        // A numeric detail of 30 is sent as "Retry-After: 30" and also stays in the body.
        response.headers.emplace_back("Retry-After", it->dump());
    }
}

std::string bearerToken(const HttpRequest& request) {
    return bearerTokenOf(request.authorization);
}

std::string bearerTokenOf(std::string_view header) {
    constexpr std::string_view scheme = "Bearer ";
    // The length check comes first because the view need not end in a null byte, and strncasecmp
    // reads up to seven characters.
    if (header.size() <= scheme.size() ||
        strncasecmp(header.data(), scheme.data(), scheme.size()) != 0) {
        return {};
    }
    return std::string(trimmed(header.substr(scheme.size())));
}

std::optional<std::string> queryValue(const HttpRequest& request, const char* name) {
    const auto it = request.query.find(name);
    if (it == request.query.end()) {
        return std::nullopt;
    }
    return it->second;
}

}  // namespace velmora::server
