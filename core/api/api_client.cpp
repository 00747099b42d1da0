// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/api/api_client.h"

#include <QCoroNetworkReply>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include "core/api/api_base_url.h"
#include "core/api/api_exception.h"
#include "core/api/response_body.h"
#include "core/base/errors.h"

namespace velmora {

struct ApiClient::State {
    QString baseUrl;
    QNetworkAccessManager http;
    std::shared_ptr<TokenStore> tokenStore;
    std::function<void()> onInvalidToken;
};

namespace {

using std::chrono::milliseconds;

struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

// Only a token of visible ASCII is sent: anything else could split the header.
std::optional<QByteArray> bearerHeader(const std::optional<QString>& token) {
    if (!token || token->isEmpty()) {
        return std::nullopt;
    }
    for (const QChar c : *token) {
        if (c.unicode() < 0x21 || c.unicode() > 0x7E) {
            return std::nullopt;
        }
    }
    return QByteArrayLiteral("Bearer ") + token->toLatin1();
}

QNetworkRequest requestFor(const QString& baseUrl, const QString& path,
                           const std::optional<QString>& token, bool hasBody) {
    QNetworkRequest request(QUrl(baseUrl + path));
    request.setRawHeader("Accept", "application/json");
    if (const auto authorization = bearerHeader(token)) {
        request.setRawHeader("Authorization", *authorization);
    }
    if (hasBody) {
        request.setRawHeader("Content-Type", "application/json; charset=utf-8");
    }
    // A redirect elsewhere would carry the token to another host.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    return request;
}

// Failures below HTTP: no connection, refused, broken transfer, TLS, proxy, malformed answer.
// Qt also reports error statuses as errors (400 as a protocol error, 407 as a proxy one); those
// are answers and are told apart by their status.
bool isTransportFailure(QNetworkReply::NetworkError error, const QVariant& status) {
    if (!status.isValid()) {
        return true;
    }
    const int value = int(error);
    if (value >= 101 && value <= 199) {
        return status.toInt() != 407;
    }
    return (value >= 1 && value <= 99) || error == QNetworkReply::ProtocolUnknownError ||
           error == QNetworkReply::ProtocolFailure;
}

TimeoutException timedOut() {
    return TimeoutException(QStringLiteral("The server did not answer in time."));
}

}  // namespace

QCoro::Task<std::optional<Json>> ApiClient::_send(std::shared_ptr<State> state, QByteArray method,
                                                  QString path, std::optional<Json> body,
                                                  Limit limit) {
    QElapsedTimer clock;
    clock.start();
    // Read anew each time, so a sign-in or sign-out counts from the next request on.
    const std::optional<QString> token = co_await state->tokenStore->read();
    milliseconds wait{-1};
    if (limit) {
        wait = *limit - milliseconds(clock.elapsed());
        if (wait <= milliseconds::zero()) {
            throw timedOut();
        }
    }
    const QNetworkRequest request = requestFor(state->baseUrl, path, token, body.has_value());
    std::unique_ptr<QNetworkReply, DeleteLater> reply(
        body ? state->http.sendCustomRequest(request, method, dumpJson(*body))
             : state->http.sendCustomRequest(request, method));
    // Our own timer rather than the awaiter's: when the answer comes just as the awaiter's timer
    // fires, the awaiter is gone before its queued "finished" call runs, which then crashes.
    bool late = false;
    QTimer limitTimer;
    limitTimer.setSingleShot(true);
    QObject::connect(&limitTimer, &QTimer::timeout, reply.get(), [&late, &reply] {
        if (!reply->isFinished()) {
            late = true;
            reply->abort();
        }
    });
    if (limit) {
        limitTimer.start(wait);
    }
    co_await qCoro(reply.get()).waitForFinished();
    if (late) {
        throw timedOut();
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (isTransportFailure(reply->error(), status)) {
        throw ApiException::network();
    }
    const QByteArray contentType = reply->rawHeader("Content-Type");
    const QByteArray bytes = reply->readAll();
    if (status.toInt() < 400) {
        co_return decodeJsonBody(bytes, contentType);
    }
    ApiException failure =
        ApiException::fromResponse(status.toInt(), errorBodyText(bytes, contentType));
    if (failure.code() == QLatin1String(ApiException::invalidTokenCode) && state->onInvalidToken) {
        state->onInvalidToken();
    }
    throw failure;
}

ApiClient::ApiClient(const QString& baseUrl, std::shared_ptr<TokenStore> tokenStore,
                     std::function<void()> onInvalidToken)
    : _state(std::make_shared<State>()) {
    _state->baseUrl = checkApiBaseUrl(baseUrl);
    _state->tokenStore = std::move(tokenStore);
    _state->onInvalidToken = std::move(onInvalidToken);
}

ApiClient::~ApiClient() = default;

const QString& ApiClient::baseUrl() const {
    return _state->baseUrl;
}

QCoro::Task<std::optional<Json>> ApiClient::get(const QString& path, Limit limit) {
    return _send(_state, "GET", path, std::nullopt, limit);
}

QCoro::Task<std::optional<Json>> ApiClient::post(const QString& path, std::optional<Json> body,
                                                 Limit limit) {
    return _send(_state, "POST", path, body ? std::move(body) : Json::object(), limit);
}

QCoro::Task<std::optional<Json>> ApiClient::patch(const QString& path, Json body, Limit limit) {
    return _send(_state, "PATCH", path, std::move(body), limit);
}

QCoro::Task<std::optional<Json>> ApiClient::remove(const QString& path, Limit limit) {
    return _send(_state, "DELETE", path, std::nullopt, limit);
}

QString encodePathSegment(const QString& segment) {
    // URL handling resolves "." and ".." even when encoded, and an empty segment names another
    // resource: such an id cannot be put into a path at all.
    if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String("..")) {
        throw FormatException(
            QStringLiteral("\"%1\" cannot be used as an id in a server address.").arg(segment));
    }
    return QString::fromLatin1(QUrl::toPercentEncoding(segment));
}

}  // namespace velmora
