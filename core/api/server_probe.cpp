// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/api/server_probe.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include "core/api/api_exception.h"
#include "core/api/response_body.h"

namespace velmora {

namespace {

// Its tr() gives these texts their translation context, which lupdate can read.
struct ServerCheckTexts {
    Q_DECLARE_TR_FUNCTIONS(ServerCheck)
};

// Qt also reports an HTTP refusal such as 401 as an error, so only the handshake error is singled
// out here.
bool isCertificateFailure(QNetworkReply::NetworkError error) {
    return error == QNetworkReply::SslHandshakeFailedError;
}

}  // namespace

QCoro::Task<ServerCheck> probeServer(QString baseUrl, std::chrono::milliseconds limit) {
    // Declared before `reply` and so destroyed after it. The manager is the reply's parent and
    // would delete it first in the other order, leaving the unique_ptr to delete it again.
    QNetworkAccessManager http;
    QNetworkRequest request(QUrl(baseUrl + QStringLiteral("/v1/me")));
    request.setRawHeader("Accept", "application/json");
    // An answer elsewhere is no answer from this address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(int(limit.count()));
    std::unique_ptr<QNetworkReply> reply(http.get(request));
    co_await qCoro(reply.get()).waitForFinished();
    // Must come before the status check: a failed handshake leaves no HTTP status either and would
    // be reported as unreachable.
    if (isCertificateFailure(reply->error())) {
        co_return ServerCheck::untrusted;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status means that no HTTP response arrived. An error status such as 404 is still an
    // answer and is judged below.
    if (!status.isValid()) {
        co_return ServerCheck::unreachable;
    }
    const QByteArray body = reply->readAll();
    const ApiException answer = ApiException::fromResponse(
        status.toInt(), errorBodyText(body, reply->rawHeader("Content-Type")));
    // Both conditions are needed: a 401 with another code is foreign, and so is a 200 or a
    // redirect, which arrives here as its own 3xx status.
    co_return status.toInt() == 401 &&
            answer.code() == QLatin1String(ApiException::invalidTokenCode)
        ? ServerCheck::velmora
        : ServerCheck::foreign;
}

QString serverCheckMessage(ServerCheck check) {
    switch (check) {
        // Leaves the switch for the empty string at the end.
        case ServerCheck::velmora:
            break;
        case ServerCheck::unreachable:
            return ServerCheckTexts::tr(
                "Could not reach the server. Check the address and your connection.");
        case ServerCheck::untrusted:
            return ServerCheckTexts::tr("The server's certificate could not be verified.");
        case ServerCheck::foreign:
            return ServerCheckTexts::tr(
                "No Velmora server answers at this address. Check it, including its path "
                "(such as /api).");
    }
    return {};
}

}  // namespace velmora
