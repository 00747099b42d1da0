// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "core/api/token_store.h"
#include "core/base/json.h"

namespace velmora {

/// The one way to the server: joins the base address and a path, attaches the stored sign-in
/// token, sends and receives JSON, and turns every failure into an ApiException.
///
/// Each operation gives the decoded answer, or none for an empty body (or JSON null). It fails
/// with ApiException for an error status or when the server cannot be reached ("network"), with
/// FormatException for a success whose body is not JSON, and with TimeoutException when a limit
/// is given and no whole answer arrived within it (the request is then cancelled).
///
/// Requests may overlap; each keeps what it needs alive, so the client may be destroyed while
/// requests are still under way.
class ApiClient {
public:
    using Limit = std::optional<std::chrono::milliseconds>;

    /// Throws FormatException for a base address that is not HTTPS (plain HTTP is accepted for
    /// this computer only). `onInvalidToken` runs when the server says the token is no longer
    /// valid, before the failure reaches the caller.
    ApiClient(const QString& baseUrl, std::shared_ptr<TokenStore> tokenStore,
              std::function<void()> onInvalidToken = {});
    ~ApiClient();
    ApiClient(const ApiClient&) = delete;
    ApiClient& operator=(const ApiClient&) = delete;

    /// The checked base address, without a trailing slash.
    const QString& baseUrl() const;

    QCoro::Task<std::optional<Json>> get(const QString& path, Limit limit = std::nullopt);
    /// Sends `body`, or an empty JSON object when none is given.
    QCoro::Task<std::optional<Json>> post(const QString& path,
                                          std::optional<Json> body = std::nullopt,
                                          Limit limit = std::nullopt);
    QCoro::Task<std::optional<Json>> patch(const QString& path, Json body,
                                           Limit limit = std::nullopt);
    /// The DELETE request.
    QCoro::Task<std::optional<Json>> remove(const QString& path, Limit limit = std::nullopt);

private:
    struct State;

    // Holds the state, not the client, so a request outlives the client that started it.
    static QCoro::Task<std::optional<Json>> _send(std::shared_ptr<State> state, QByteArray method,
                                                  QString path, std::optional<Json> body,
                                                  Limit limit);

    std::shared_ptr<State> _state;
};

/// Percent-encodes one path segment, so an id cannot change what a path does: everything but
/// letters, digits, "-", ".", "_" and "~" is encoded. Throws FormatException for an empty
/// segment, "." and "..", which no encoding keeps from changing the path.
QString encodePathSegment(const QString& segment);

}  // namespace velmora
