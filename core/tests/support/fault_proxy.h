// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <chrono>
#include <functional>

namespace velmora {

/// What the proxy does to one request.
///
/// Qt's HTTP client sends a request again by itself, whatever its method, when its connection
/// closes before any of the answer arrived. So the drops break the connection just after the
/// head of an answer that promises a body: Qt then reports the failure (ApiClient: "network")
/// and one fault stays one request.
enum class Fault {
    /// Passed through unchanged.
    None,
    /// Not forwarded: the server never sees the request; the client's connection breaks.
    DropBeforeServer,
    /// The server handles the request and answers in full; the client's connection breaks
    /// instead of carrying that answer.
    DropAfterServer,
    /// The server's answer is held back for the proxy's delay, then sent.
    Delay,
    /// Not forwarded; the proxy answers 500 with an error object like the server's.
    Status500,
    /// Not forwarded; the proxy answers 503 with an HTML page, as a gateway would.
    Status503,
    /// Not forwarded; the proxy answers 403 with an HTML page, as a filtering gateway or a
    /// network's sign-in page would.
    Status403Page,
    /// The server's answer is sent with its full Content-Length but half its body, then the
    /// client's connection is closed. An answer without a body breaks as with the drops.
    CutBody,
    /// The client's connection breaks at once, as with DropBeforeServer, but the request still
    /// reaches the server after the proxy's delay, as one held up on the way would.
    LateToServer,
};

/// One request as the client sent it.
struct ProxiedRequest {
    QByteArray method;
    /// The request target as sent: the whole path with its query, "/api/v1/todo/sync?since=5".
    QString path;
    QByteArray body;
};

/// What the proxy did with one request.
struct ProxyRecord {
    QByteArray method;
    QString path;
    Fault fault = Fault::None;
};

class FaultProxyConnection;

/// An HTTP proxy for tests between a client and a server on 127.0.0.1 that breaks chosen
/// requests. It works request by request, so faults land on the right request even when the
/// client reuses a connection, which stays open unless a fault closes it. Each request goes to
/// the server on a connection of its own; a server that cannot be reached or breaks off looks
/// to the client like a drop. Bodies must be framed by Content-Length (chunked ones are refused).
/// It runs on the event loop of the thread that made it. Destroying it closes every connection
/// and drops any answer still held back.
class FaultProxy : public QObject {
    Q_OBJECT

public:
    using Chooser = std::function<Fault(const ProxiedRequest&)>;

    /// Listens on a free port of 127.0.0.1 and forwards to 127.0.0.1:`targetPort`; throws
    /// std::runtime_error when it cannot listen.
    explicit FaultProxy(int targetPort, QObject* parent = nullptr);
    ~FaultProxy() override;

    int port() const;
    /// The API base address through the proxy, "http://127.0.0.1:" + port + "/api".
    QString baseUrl() const;

    /// Faults for the next requests, one each, in order; they come before the chooser.
    void enqueue(Fault fault);
    void enqueue(const QList<Fault>& faults);
    /// Picks the fault of a request when the queue is empty.
    void setChooser(Chooser chooser);
    /// How long Fault::Delay holds an answer back and Fault::LateToServer a request.
    void setDelay(std::chrono::milliseconds delay);
    /// Forgets the queued faults and the chooser, so requests pass unchanged from now on.
    void clearFaults();
    int queuedFaults() const;

    /// Every request received since the last clearRecords(), in order of arrival.
    const QList<ProxyRecord>& records() const;
    int requestCount() const;
    void clearRecords();
    /// Client connections accepted so far.
    int connectionCount() const;
    /// Requests of Fault::LateToServer the server has answered so far.
    int lateAnswered() const;
    /// Requests of Fault::LateToServer not yet answered by the server nor failed.
    int lateWaiting() const;

private:
    friend class FaultProxyConnection;

    // Consumes the fault for a request and records it.
    Fault _takeFault(const ProxiedRequest& request);
    void _accept();
    // Sends a request the client no longer waits for, after the delay; counts the answer.
    void _sendLate(const QByteArray& request);

    QTcpServer _listener;
    int _targetPort;
    QList<Fault> _queue;
    Chooser _chooser;
    std::chrono::milliseconds _delay{1000};
    QList<ProxyRecord> _records;
    int _connections = 0;
    int _lateAnswered = 0;
    int _lateWaiting = 0;
};

}  // namespace velmora
