#include "server/http/http_replies.h"

#include <strings.h>

#include "server/rules/text_rules.h"

namespace velmora::server {

void sendJson(httplib::Response& response, const Json& body, int status) {
    sendJsonText(response, dumpJson(body), status);
}

void sendJsonText(httplib::Response& response, std::string text, int status) {
    response.status = status;
    // Clients read a body without a named charset as Latin-1.
    response.set_header("Content-Type", "application/json; charset=utf-8");
    response.body = std::move(text);
}

void sendNoContent(httplib::Response& response) {
    response.status = 204;
    response.body.clear();
}

void sendError(httplib::Response& response, const ApiError& error) {
    Json object{{"code", error.code()}, {"message", error.what()}};
    for (const auto& [key, value] : error.details().items()) {
        object[key] = value;
    }
    sendJson(response, Json{{"error", std::move(object)}}, error.status());
    if (const auto it = error.details().find("retryAfter"); it != error.details().end()) {
        response.set_header("Retry-After", it->dump());
    }
}

std::string bearerToken(const httplib::Request& request) {
    const auto header = request.get_header_value("Authorization");
    constexpr std::string_view scheme = "Bearer ";
    if (header.size() <= scheme.size() ||
        strncasecmp(header.c_str(), scheme.data(), scheme.size()) != 0) {
        return {};
    }
    return std::string(trimmed(std::string_view(header).substr(scheme.size())));
}

std::optional<std::string> queryValue(const httplib::Request& request, const char* name) {
    if (!request.has_param(name)) {
        return std::nullopt;
    }
    return request.get_param_value(name);
}

}  // namespace velmora::server
