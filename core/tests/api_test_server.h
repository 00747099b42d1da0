// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHostAddress>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

namespace velmora {

/// A request as the canned server received it.
struct ReceivedRequest {
    QByteArray method;
    /// Path and query exactly as sent.
    QByteArray target;
    /// Header names in lower case.
    QMap<QByteArray, QByteArray> headers;
    QByteArray body;
};

/// What the canned server sends back: raw bytes, optionally after a pause, optionally cut off.
struct CannedReply {
    QByteArray bytes;
    int delayMs = 0;
};

/// A tiny HTTP server on 127.0.0.1 for answers the reference server never gives: it records each
/// request and answers with the bytes its responder chooses, then closes the connection.
class ApiTestServer {
public:
    using Responder = std::function<CannedReply(const ReceivedRequest&)>;

    ApiTestServer() {
        _server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&_server, &QTcpServer::newConnection, [this] { _accept(); });
    }

    /// The base address, with the "/api" path the client's paths are appended to.
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/api").arg(port()); }
    quint16 port() const { return _server.serverPort(); }

    void respond(Responder responder) { _responder = std::move(responder); }
    /// Answers every request with the same reply.
    void respondWith(CannedReply reply) {
        _responder = [reply](const ReceivedRequest&) { return reply; };
    }

    const std::vector<ReceivedRequest>& requests() const { return _requests; }

    /// A whole HTTP answer with Content-Length; an empty content type leaves the header out.
    static QByteArray answer(int status, const QByteArray& body,
                             const QByteArray& contentType = "application/json; charset=utf-8") {
        QByteArray bytes = "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n";
        if (!contentType.isEmpty()) {
            bytes += "Content-Type: " + contentType + "\r\n";
        }
        bytes += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        bytes += "Connection: close\r\n\r\n" + body;
        return bytes;
    }

private:
    void _accept() {
        while (QTcpSocket* socket = _server.nextPendingConnection()) {
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                buffer->append(socket->readAll());
                _tryAnswer(socket, *buffer);
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void _tryAnswer(QTcpSocket* socket, QByteArray& buffer) {
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0) {
            return;
        }
        ReceivedRequest request;
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
        request.method = start.value(0);
        request.target = start.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0) {
                request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                       lines[i].mid(colon + 1).trimmed());
            }
        }
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        if (buffer.size() < headEnd + 4 + length) {
            return;
        }
        request.body = buffer.mid(headEnd + 4, length);
        buffer.clear();
        _requests.push_back(request);
        const CannedReply reply =
            _responder ? _responder(request) : CannedReply{answer(204, {}, {}), 0};
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(reply.delayMs, socket, [guard, bytes = reply.bytes] {
            if (guard) {
                guard->write(bytes);
                guard->disconnectFromHost();
            }
        });
    }

    QTcpServer _server;
    Responder _responder;
    std::vector<ReceivedRequest> _requests;
};

}  // namespace velmora
