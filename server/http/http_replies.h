#pragma once

#include <httplib.h>

#include <optional>
#include <string>

#include "server/api_error.h"
#include "server/json/json_body.h"

namespace velmora::server {

// Sending answers; every error answer is {"error": {"code", "message", ...}}.

void sendJson(httplib::Response& response, const Json& body, int status = 200);
/// Sends JSON already written as text.
void sendJsonText(httplib::Response& response, std::string text, int status = 200);
void sendNoContent(httplib::Response& response);
void sendError(httplib::Response& response, const ApiError& error);

/// The token of an "Authorization: Bearer" header, or empty text.
std::string bearerToken(const httplib::Request& request);

/// A query parameter, if the request has it.
std::optional<std::string> queryValue(const httplib::Request& request, const char* name);

}  // namespace velmora::server
