// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/api/api_exception.h"

#include <QCoreApplication>

namespace velmora {

namespace {

// A member of the error object that should be text; anything else (or blank text) counts as
// missing, so a careless server never leaves the user an empty or garbled message.
std::optional<QString> textMember(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) {
        return std::nullopt;
    }
    QString text = toQString(found->get_ref<const std::string&>());
    // Trimming serves only this test; text that passes is returned with its outer spaces intact.
    if (text.trimmed().isEmpty()) {
        return std::nullopt;
    }
    return text;
}

}  // namespace

// The type of `error` is tested before it is moved from, so null, an array or a string ends up as
// an empty object and error() can be searched for members without a type check.
ApiException::ApiException(int statusCode, QString code, const QString& message, Json error)
    : VelmoraError(message),
      _statusCode(statusCode),
      _code(std::move(code)),
      _error(error.is_object() ? std::move(error) : Json::object()) {}

// An answer with an "error" object supplies its own code and message; any other body, such as an
// HTML page from a proxy, gives the code "error" and a message with the status, for example
// "Request failed (502)".
ApiException ApiException::fromResponse(int statusCode, const QString& body) {
    Json decoded;
    try {
        decoded = parseJson(body.toUtf8());
    } catch (const FormatException&) {
        // Null is not an object, so an unreadable body takes the general path below and the status
        // is still reported instead of a parse error.
        decoded = nullptr;
    }
    if (decoded.is_object()) {
        const auto error = decoded.find("error");
        if (error != decoded.end() && error->is_object()) {
            // Code and message fall back separately: {"error":{"code":"invalid_token"}} keeps its
            // code and gets the message "Request failed". The whole object is passed along, so its
            // other members stay available through error().
            return ApiException(statusCode,
                                textMember(*error, "code").value_or(QStringLiteral("error")),
                                textMember(*error, "message")
                                    .value_or(QCoreApplication::translate("velmora::ApiException",
                                                                          "Request failed")),
                                *error);
        }
    }
    return ApiException(statusCode, QStringLiteral("error"),
                        QCoreApplication::translate("velmora::ApiException", "Request failed (%1)")
                            .arg(statusCode));
}

ApiException ApiException::network() {
    // Status 0 is shared with guest() and unsentChanges(), so callers must tell these three apart
    // by code. The translation context is a literal here and has to match the one in the
    // translation files.
    return ApiException(
        0, QString::fromLatin1(networkCode),
        QCoreApplication::translate("velmora::ApiException",
                                    "Could not reach the server. Check your connection."));
}

ApiException ApiException::guest() {
    return ApiException(
        0, QString::fromLatin1(guestCode),
        QCoreApplication::translate("velmora::ApiException", "Sign in to do that."));
}

ApiException ApiException::unsentChanges() {
    return ApiException(
        0, QString::fromLatin1(unsentChangesCode),
        QCoreApplication::translate(
            "velmora::ApiException",
            "Some changes have not reached the server yet. Try again once they have."));
}

}  // namespace velmora
