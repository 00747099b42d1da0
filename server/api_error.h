// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

#include "server/json/json_body.h"

namespace velmora::server {

/// A refusal the client is told about: HTTP status, machine-readable code, a message fit for
/// users, and any further members of the error object (such as the conflicts of a push).
class ApiError : public std::runtime_error {
public:
    ApiError(int status, std::string code, const std::string& message,
             Json details = Json::object())
        : std::runtime_error(message),
          _status(status),
          _code(std::move(code)),
          _details(std::move(details)) {}

    int status() const { return _status; }
    const std::string& code() const { return _code; }
    const Json& details() const { return _details; }

private:
    int _status;
    std::string _code;
    Json _details;
};

inline ApiError badRequest(std::string code, const std::string& message) {
    return ApiError(400, std::move(code), message);
}

}  // namespace velmora::server
