// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/tests/support/fault_proxy.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>
#include <stdexcept>
#include <utility>

namespace velmora {
namespace {

// Stands between an HTTP client and a local server and spoils chosen exchanges. Each accepted
// client gets its own connection object, which gathers bytes until a whole request is there and
// asks the proxy for a fault. It then answers by itself, breaks off, or forwards the request and
// passes the server's answer on. Messages are buffered whole in both directions, so that a fault
// can act on a complete request or answer. A connection handles one request at a time, and all
// sockets are driven by signals, so the event loop must run.
constexpr qsizetype maxHeadSize = 64 * 1024;

using Headers = QList<std::pair<QByteArray, QByteArray>>;

// A request or an answer, depending on the start line. Headers keep their order and spelling, and
// repeated names stay separate.
struct HttpMessage {
    QByteArray startLine;
    Headers headers;
    QByteArray body;
};

// Incomplete asks the caller to try again from the start once more bytes are there; Malformed is
// final.
enum class Parse { Incomplete, Complete, Malformed };

// Gives the first match. A missing header and an empty one look the same here, so hasHeader() is
// used where the difference matters.
QByteArray headerValue(const Headers& headers, const char* name) {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

bool hasHeader(const Headers& headers, const char* name) {
    for (const auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

bool parseHead(const QByteArray& head, HttpMessage& message) {
    // Splitting at the line feed leaves a carriage return at the end of each line, which the
    // trimming removes.
    const QList<QByteArray> lines = head.split('\n');
    message.startLine = lines.first().trimmed();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // Refuses a line without a colon as well as one whose name is empty.
        if (colon <= 0) {
            return false;
        }
        // Only the first colon separates, so "Host: localhost:8080" keeps its port in the value.
        message.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    return !message.startLine.isEmpty();
}

// "HTTP/1.1 204 No Content" gives 204. A start line without a number in second place gives 0,
// which counts as a status that may have a body.
int statusOf(const HttpMessage& answer) {
    return answer.startLine.split(' ').value(1).toInt();
}

// Answers that carry no body whatever their headers say.
bool isBodyless(const HttpMessage& answer, const QByteArray& requestMethod) {
    const int status = statusOf(answer);
    return requestMethod == "HEAD" || (status >= 100 && status < 200) || status == 204 ||
           status == 304;
}

// The body after the head: by Content-Length, or for an answer without one up to the end of the
// stream. Neither Qt nor the server sends chunks here, so a chunked body counts as malformed.
// `requestMethod` is empty when `message` is a request.
Parse readBody(const QByteArray& data, qsizetype at, const QByteArray& requestMethod, bool atEnd,
               HttpMessage& message, qsizetype& end) {
    const bool isAnswer = !requestMethod.isEmpty();
    // Comes before the length is looked at, because an answer to HEAD may announce a length
    // without sending any body.
    if (isAnswer && isBodyless(message, requestMethod)) {
        end = at;
        return Parse::Complete;
    }
    if (hasHeader(message.headers, "Transfer-Encoding")) {
        qWarning("the fault proxy does not read chunked bodies");
        return Parse::Malformed;
    }
    if (hasHeader(message.headers, "Content-Length")) {
        bool ok = false;
        const qint64 length = headerValue(message.headers, "Content-Length").toLongLong(&ok);
        // Text that is not a number clears ok, but "-5" converts well and needs the second check.
        if (!ok || length < 0) {
            return Parse::Malformed;
        }
        // With the body at 100 and a length of 20 the message ends at 120. With 110 bytes in hand
        // it is incomplete; with 150 the last 30 belong to the next message.
        end = at + length;
        message.body = data.mid(at, length);
        return data.size() < end ? Parse::Incomplete : Parse::Complete;
    }
    // Without a length a request has no body and ends right after its head, while an answer takes
    // everything received so far.
    end = isAnswer ? data.size() : at;
    message.body = data.mid(at, end - at);
    // Only the end of the stream shows that an answer without a length is whole.
    return isAnswer && !atEnd ? Parse::Incomplete : Parse::Complete;
}

// The first whole message in `data`; `used` is set to its size.
Parse parseMessage(const QByteArray& data, const QByteArray& requestMethod, bool atEnd,
                   HttpMessage& message, qsizetype& used) {
    message = {};
    const qsizetype headEnd = data.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        // More bytes may still bring the blank line, unless the stream has ended or the head has
        // outgrown its limit.
        return atEnd || data.size() > maxHeadSize ? Parse::Malformed : Parse::Incomplete;
    }
    if (!parseHead(data.left(headEnd), message)) {
        return Parse::Malformed;
    }
    // The 4 skips the blank line's "\r\n\r\n", which was left out of the head as well.
    const Parse body = readBody(data, headEnd + 4, requestMethod, atEnd, message, used);
    // A body that is still short when the stream has ended can never become whole.
    return body == Parse::Incomplete && atEnd ? Parse::Malformed : body;
}

// Headers that describe one connection or the framing, which the proxy sets itself.
bool isFramingHeader(const QByteArray& name) {
    static const char* const names[] = {"Connection", "Keep-Alive",        "Proxy-Connection",
                                        "TE",         "Trailer",           "Upgrade",
                                        "Expect",     "Transfer-Encoding", "Content-Length"};
    for (const char* framing : names) {
        if (name.compare(framing, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

// Ends after the last header line without the closing blank line, so that callers can add their
// own framing headers. Leaving out the original ones avoids a second, perhaps different,
// Content-Length.
QByteArray headText(const HttpMessage& message) {
    QByteArray text = message.startLine + "\r\n";
    for (const auto& [name, value] : message.headers) {
        if (!isFramingHeader(name)) {
            text += name + ": " + value + "\r\n";
        }
    }
    return text;
}

// The whole body is in hand, so the server can close its connection once it has answered.
QByteArray requestBytes(const HttpMessage& request) {
    return headText(request) + "Content-Length: " + QByteArray::number(request.body.size()) +
           "\r\nConnection: close\r\n\r\n" + request.body;
}

// Framed by its length, so the client's connection stays usable. Only `bodyBytes` of the body
// are sent when given.
QByteArray answerBytes(const HttpMessage& answer, const QByteArray& requestMethod,
                       qsizetype bodyBytes = -1) {
    if (isBodyless(answer, requestMethod)) {
        // Keeps an announced length, as in an answer to HEAD, and adds none where the server gave
        // none.
        const QByteArray length = headerValue(answer.headers, "Content-Length");
        return headText(answer) + (length.isEmpty() ? "" : "Content-Length: " + length + "\r\n") +
               "\r\n";
    }
    // The length stays that of the full body even when less is sent: a body of 10 bytes cut to 5
    // still announces 10, which is how the client notices the cut.
    return headText(answer) + "Content-Length: " + QByteArray::number(answer.body.size()) +
           "\r\n\r\n" + (bodyBytes < 0 ? answer.body : answer.body.left(bodyBytes));
}

// Qt's HTTP client quietly sends a request again, whatever its method, when the connection
// closes before any of the answer arrived. A drop therefore breaks off an answer that has begun,
// so that one dropped request is one failure the client sees.
const QByteArray brokenAnswerHead =
    "HTTP/1.1 200 OK\r\n"
    "Content-Type: application/json; charset=utf-8\r\n"
    "Content-Length: 64\r\n\r\n";

// Whatever is not one of the first two faults gets the 503 answer, so callers should pass only the
// status faults.
HttpMessage statusAnswer(Fault fault) {
    if (fault == Fault::Status500) {
        return {"HTTP/1.1 500 Internal Server Error",
                {{"Content-Type", "application/json; charset=utf-8"}},
                R"({"error":{"code":"internal","message":"Something went wrong on the server."}})"};
    }
    if (fault == Fault::Status403Page) {
        return {"HTTP/1.1 403 Forbidden",
                {{"Content-Type", "text/html; charset=utf-8"}},
                "<html><body><h1>Sign in to this network</h1></body></html>"};
    }
    return {"HTTP/1.1 503 Service Unavailable",
            {{"Content-Type", "text/html; charset=utf-8"}, {"Retry-After", "1"}},
            "<html><body><h1>503 Service Unavailable</h1></body></html>"};
}

}  // namespace

/// One client connection: its requests are handled one after another.
class FaultProxyConnection : public QObject {
    Q_OBJECT

public:
    FaultProxyConnection(QTcpSocket* client, FaultProxy* proxy);

private:
    void _readClient();
    void _handleNext();
    void _handle(const HttpMessage& request);
    void _forward(const HttpMessage& request);
    void _readServer(QTcpSocket* server, bool ended);
    void _deliver(const HttpMessage& answer);
    void _answer(const QByteArray& bytes);
    void _drop();
    void _close();

    FaultProxy* _proxy;
    QTcpSocket* _client;
    // The server connection whose answer is awaited, or null. Signals from a socket that is no
    // longer this one are ignored.
    QTcpSocket* _server = nullptr;
    // Bytes not yet taken as a request; it can already hold the start of the next one.
    QByteArray _fromClient;
    QByteArray _fromServer;
    // Method of the request in hand, needed later because it decides whether the answer has a
    // body.
    QByteArray _method;
    // Chosen once when the request is taken, and looked at again when the server's answer is
    // there.
    Fault _fault = Fault::None;
    // True from the moment a request is taken until its answer is written, which keeps the answers
    // in the order of the requests.
    bool _busy = false;
    bool _closing = false;
};

FaultProxyConnection::FaultProxyConnection(QTcpSocket* client, FaultProxy* proxy)
    : QObject(proxy), _proxy(proxy), _client(client) {
    // The socket came as a child of the listener; as a child of this object it goes away together
    // with it.
    client->setParent(this);
    connect(client, &QTcpSocket::readyRead, this, [this] { _readClient(); });
    connect(client, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    // An error and a disconnect may both be signalled. Asking twice for deferred deletion is
    // harmless.
    connect(client, &QTcpSocket::errorOccurred, this, &QObject::deleteLater);
}

void FaultProxyConnection::_readClient() {
    _fromClient += _client->readAll();
    _handleNext();
}

// Called when bytes arrive and again after each answer, so a request that came in early is picked
// up without waiting for more data.
void FaultProxyConnection::_handleNext() {
    if (_busy || _closing) {
        return;
    }
    HttpMessage request;
    qsizetype used = 0;
    // The empty method marks this as a request. The stream's end is not considered, because this
    // object is deleted when the client disconnects.
    const Parse state = parseMessage(_fromClient, {}, false, request, used);
    if (state == Parse::Incomplete) {
        return;
    }
    // "GET /api HTTP/1.1" splits into three parts. The check also lets _handle() index the method
    // and the path without looking again.
    if (state == Parse::Malformed || request.startLine.split(' ').size() != 3) {
        _close();
        return;
    }
    // The request is removed and the connection marked busy before handling, since _handle() may
    // answer at once and come back here through _answer(). In another order the same request would
    // be taken twice, or the busy mark would be left set.
    _fromClient.remove(0, used);
    _busy = true;
    _handle(request);
}

void FaultProxyConnection::_handle(const HttpMessage& request) {
    const QList<QByteArray> requestLine = request.startLine.split(' ');
    _method = requestLine[0];
    // Must run exactly once per request, because it uses up a queued fault and adds the record.
    _fault = _proxy->_takeFault({_method, QString::fromUtf8(requestLine[1]), request.body});
    switch (_fault) {
        case Fault::DropBeforeServer:
            _drop();
            return;
        case Fault::LateToServer:
            // Handed to the proxy, because this connection closes right away while the request
            // still has to reach the server.
            _proxy->_sendLate(requestBytes(request));
            _drop();
            return;
        case Fault::Status500:
        case Fault::Status503:
        case Fault::Status403Page:
            _answer(answerBytes(statusAnswer(_fault), _method));
            return;
        // Covers no fault at all and those that act only on the server's answer, which _deliver()
        // handles.
        default:
            _forward(request);
    }
}

void FaultProxyConnection::_forward(const HttpMessage& request) {
    _fromServer.clear();
    // Every request gets a fresh server connection, matching the "Connection: close" it is sent
    // with.
    _server = new QTcpSocket(this);
    QTcpSocket* server = _server;
    const QByteArray bytes = requestBytes(request);
    // The socket and the bytes are captured by value, so the handlers do not depend on what
    // _server points to when they run.
    connect(server, &QTcpSocket::connected, this, [server, bytes] { server->write(bytes); });
    connect(server, &QTcpSocket::readyRead, this, [this, server] { _readServer(server, false); });
    connect(server, &QTcpSocket::disconnected, this, [this, server] { _readServer(server, true); });
    connect(server, &QTcpSocket::errorOccurred, this,
            [this, server] { _readServer(server, true); });
    server->connectToHost(QHostAddress::LocalHost, quint16(_proxy->_targetPort));
}

// Takes new data as well as the end of the connection. A refused connection arrives here ended and
// without bytes, which parses as malformed and becomes a drop.
void FaultProxyConnection::_readServer(QTcpSocket* server, bool ended) {
    if (server != _server) {
        return;
    }
    _fromServer += server->readAll();
    HttpMessage answer;
    qsizetype used = 0;
    // Parses everything received so far from the beginning each time, so no parser state is kept
    // between calls.
    const Parse state = parseMessage(_fromServer, _method, ended, answer, used);
    if (state == Parse::Incomplete) {
        return;
    }
    // Lets go of the socket before acting on the answer, so that its later close or error cannot
    // deliver it twice. Deletion is deferred because this runs inside one of the socket's own
    // signals.
    _server = nullptr;
    server->disconnect(this);
    server->deleteLater();
    if (state == Parse::Malformed) {
        // The server is gone or broke off: the client sees its connection break.
        _drop();
        return;
    }
    _deliver(answer);
}

// By now the server has answered, so a fault applied here makes the client see a failure for a
// request that was handled.
void FaultProxyConnection::_deliver(const HttpMessage& answer) {
    switch (_fault) {
        case Fault::DropAfterServer:
            _drop();
            return;
        case Fault::CutBody:
            // Without a body to cut, the answer is broken off after its head instead.
            if (isBodyless(answer, _method) || answer.body.isEmpty()) {
                _drop();
                return;
            }
            // Half is rounded down: of 25 bytes 12 are sent, and of a single byte none.
            _client->write(answerBytes(answer, _method, answer.body.size() / 2));
            _close();
            return;
        // The connection stays busy during the delay, so further requests from this client wait
        // behind the late answer.
        case Fault::Delay:
            // Bound to this connection: the answer goes with it if the client leaves first.
            QTimer::singleShot(_proxy->_delay, this,
                               [this, bytes = answerBytes(answer, _method)] { _answer(bytes); });
            return;
        default:
            _answer(answerBytes(answer, _method));
    }
}

void FaultProxyConnection::_answer(const QByteArray& bytes) {
    _client->write(bytes);
    // Cleared before looking for the next request, which would otherwise be turned away as busy.
    _busy = false;
    _handleNext();
}

void FaultProxyConnection::_drop() {
    // Announces 64 bytes of body and sends none, so the client is left with an unfinished answer
    // when the connection closes.
    _client->write(brokenAnswerHead);
    _close();
}

void FaultProxyConnection::_close() {
    // Set first, because more client data may arrive while the written bytes are still going out,
    // and it must not start another request.
    _closing = true;
    // Sends what is already written, then closes; "disconnected" then removes this connection.
    _client->disconnectFromHost();
}

FaultProxy::FaultProxy(int targetPort, QObject* parent) : QObject(parent), _targetPort(targetPort) {
    // Port 0 lets the system pick a free port, which port() then reports.
    if (!_listener.listen(QHostAddress::LocalHost, 0)) {
        throw std::runtime_error("the fault proxy cannot listen: " +
                                 _listener.errorString().toStdString());
    }
    connect(&_listener, &QTcpServer::newConnection, this, [this] { _accept(); });
}

FaultProxy::~FaultProxy() = default;

int FaultProxy::port() const {
    return _listener.serverPort();
}

QString FaultProxy::baseUrl() const {
    return QStringLiteral("http://127.0.0.1:%1/api").arg(port());
}

// Queued faults are used up in order, one for each request, whichever connection it comes on.
void FaultProxy::enqueue(Fault fault) {
    _queue.append(fault);
}

void FaultProxy::enqueue(const QList<Fault>& faults) {
    _queue.append(faults);
}

// Asked only while the queue is empty; an empty function turns it off.
void FaultProxy::setChooser(Chooser chooser) {
    _chooser = std::move(chooser);
}

// Used both for delayed answers and for late requests, and read when the wait starts, so waits
// already running keep their length.
void FaultProxy::setDelay(std::chrono::milliseconds delay) {
    _delay = delay;
}

// Affects requests still to come; one that has already been given its fault keeps it.
void FaultProxy::clearFaults() {
    _queue.clear();
    _chooser = nullptr;
}

int FaultProxy::queuedFaults() const {
    return int(_queue.size());
}

const QList<ProxyRecord>& FaultProxy::records() const {
    return _records;
}

int FaultProxy::requestCount() const {
    return int(_records.size());
}

void FaultProxy::clearRecords() {
    _records.clear();
}

int FaultProxy::connectionCount() const {
    return _connections;
}

int FaultProxy::lateAnswered() const {
    return _lateAnswered;
}

int FaultProxy::lateWaiting() const {
    return _lateWaiting;
}

void FaultProxy::_sendLate(const QByteArray& request) {
    // Counted before the delay starts, so a test that waits for this to reach zero also covers
    // requests not yet sent.
    ++_lateWaiting;
    QTimer::singleShot(_delay, this, [this, request] {
        auto* server = new QTcpSocket(this);
        // Once, whichever comes first: the first bytes of an answer show the server handled the
        // request; an error or a close without an answer ends the wait all the same.
        const auto finish = [this, server](bool answered) {
            // Comes before abort(), which can signal a disconnect itself; finish would then run
            // again and count the request down twice.
            server->disconnect(this);
            _lateAnswered += answered ? 1 : 0;
            --_lateWaiting;
            server->abort();
            server->deleteLater();
        };
        connect(server, &QTcpSocket::connected, server,
                [server, request] { server->write(request); });
        connect(server, &QTcpSocket::readyRead, this, [finish] { finish(true); });
        connect(server, &QTcpSocket::errorOccurred, this, [finish] { finish(false); });
        connect(server, &QTcpSocket::disconnected, this, [finish] { finish(false); });
        server->connectToHost(QHostAddress::LocalHost, quint16(_targetPort));
    });
}

// The queue goes before the chooser: with one fault queued, the first request gets that one and
// the second asks the chooser. Requests without a fault are recorded too.
Fault FaultProxy::_takeFault(const ProxiedRequest& request) {
    Fault fault = Fault::None;
    if (!_queue.isEmpty()) {
        fault = _queue.takeFirst();
    } else if (_chooser) {
        fault = _chooser(request);
    }
    _records.append({request.method, request.path, fault});
    return fault;
}

void FaultProxy::_accept() {
    // One signal may stand for several waiting clients, so all of them are taken.
    while (QTcpSocket* client = _listener.nextPendingConnection()) {
        // No pointer is kept: the proxy is the parent, and the object deletes itself once its
        // client is gone.
        new FaultProxyConnection(client, this);
        ++_connections;
    }
}

}  // namespace velmora

#include "fault_proxy.moc"
