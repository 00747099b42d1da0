// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "core/base/errors.h"
#include "core/base/json.h"

namespace velmora {

/// The one failure of server work: the answer's status, a machine-readable code, a message fit
/// to show to the user, and the server's whole error object.
class ApiException : public VelmoraError {
public:
    static constexpr const char* networkCode = "network";
    static constexpr const char* guestCode = "guest";
    static constexpr const char* unsentChangesCode = "unsent_changes";
    static constexpr const char* invalidTokenCode = "invalid_token";
    static constexpr const char* todoConflictCode = "todo_conflict";
    static constexpr const char* todoListNotFoundCode = "todo_list_not_found";

    /// `error` is kept only when it is an object; anything else gives an empty one.
    ApiException(int statusCode, QString code, const QString& message, Json error = Json::object());

    /// Status of the answer; 0 when none was received or the refusal is local.
    int statusCode() const { return _statusCode; }
    const QString& code() const { return _code; }
    /// The server's error object, or an empty object.
    const Json& error() const { return _error; }

    /// The exception for an error answer with the given status and body text.
    static ApiException fromResponse(int statusCode, const QString& body);

    /// Sending or receiving failed.
    static ApiException network();
    /// A server-only operation was asked for in guest use.
    static ApiException guest();
    /// An operation needs every local change to have reached the server first.
    static ApiException unsentChanges();

private:
    int _statusCode;
    QString _code;
    Json _error;
};

}  // namespace velmora
