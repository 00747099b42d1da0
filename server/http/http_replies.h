// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "server/api_error.h"
#include "server/http/http_exchange.h"
#include "server/json/json_body.h"

namespace velmora::server {

// Sending answers; every error answer is {"error": {"code", "message", ...}}.

void sendJson(HttpResponse& response, const Json& body, int status = 200);
/// Sends JSON already written as text.
void sendJsonText(HttpResponse& response, std::string text, int status = 200);
void sendNoContent(HttpResponse& response);
void sendError(HttpResponse& response, const ApiError& error);

/// The token of an "Authorization: Bearer" header, or empty text.
std::string bearerToken(const HttpRequest& request);
std::string bearerTokenOf(std::string_view authorization);

/// A query parameter, if the request has it.
std::optional<std::string> queryValue(const HttpRequest& request, const char* name);

}  // namespace velmora::server
