// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/tests/support/reference_server.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <stdexcept>

#include "core/base/json.h"

namespace velmora {
namespace {

// Runs the server binary named by an environment variable as a child process for the lifetime of
// one object, with its database and log in a temporary folder. Construction blocks until the
// server has printed the address it listens on; the port read from that line then goes into the
// base address, which registerUser() uses to create an account and return its token.
constexpr int startTimeoutMs = 20000;
constexpr int requestTimeoutMs = 30000;

std::runtime_error failure(const QString& message) {
    return std::runtime_error(message.toStdString());
}

}  // namespace

ReferenceServer::ReferenceServer() {
    _start({});
}

ReferenceServer::ReferenceServer(const QString& tlsCertificate, const QString& tlsKey)
    : _scheme(QStringLiteral("https")) {
    _start({QStringLiteral("--tls-cert"), tlsCertificate, QStringLiteral("--tls-key"), tlsKey});
}

// Runs inside the constructor, so when it throws, the destructor below is not called; a child
// still running is then killed by QProcess's own destructor.
void ReferenceServer::_start(const QStringList& extraArguments) {
    const auto program = qEnvironmentVariable("VELMORA_SERVER_BIN");
    if (program.isEmpty()) {
        throw failure(QStringLiteral("VELMORA_SERVER_BIN does not name the server binary"));
    }
    if (!_folder.isValid()) {
        throw failure(QStringLiteral("no temporary folder for the server's database"));
    }
    // The log goes to a file: an undrained pipe would stall the server once it filled up.
    _process.setStandardErrorFile(_folder.filePath(QStringLiteral("server.log")));
    // Port 0 lets the system pick a free port, which is why the real one has to be read from the
    // output.
    const QStringList arguments{
        QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
        QStringLiteral("--port"), QStringLiteral("0"),
        QStringLiteral("--db"),   _folder.filePath(QStringLiteral("server.db"))};
    _process.start(program, arguments + extraArguments);
    if (!_process.waitForStarted(startTimeoutMs)) {
        throw failure(QStringLiteral("cannot start %1: %2").arg(program, _process.errorString()));
    }
    // One deadline covers all rounds, as a read may bring only part of the line. If the server
    // exits or time runs out, the line fails the check below.
    const QDeadlineTimer deadline(startTimeoutMs);
    while (!_process.canReadLine() && !deadline.hasExpired() &&
           _process.state() == QProcess::Running) {
        _process.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    }
    const auto line = QString::fromUtf8(_process.readLine()).trimmed();
    bool ok = false;
    _port = line.section(QLatin1Char(':'), -1).toInt(&ok);
    if (!line.startsWith(QLatin1String("listening on ")) || !ok || _port <= 0) {
        throw failure(QStringLiteral("the server did not start: %1 %2").arg(line, log()));
    }
}

ReferenceServer::~ReferenceServer() {
    // Done here, before the members are destroyed, so the server gets the chance to end before its
    // folder goes.
    if (_process.state() != QProcess::NotRunning) {
        _process.terminate();
        if (!_process.waitForFinished(10000)) {
            _process.kill();
            _process.waitForFinished(5000);
        }
    }
}

QString ReferenceServer::baseUrl() const {
    return QStringLiteral("%1://127.0.0.1:%2/api").arg(_scheme).arg(_port);
}

QString ReferenceServer::registerUser(const QString& email, const QString& password) {
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(baseUrl() + QStringLiteral("/v1/auth/register")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    const Json body{{"email", toStdString(email)}, {"password", toStdString(password)}};
    QNetworkReply* reply = network.post(request, dumpJson(body));

    // Test support may wait: a local loop with a time limit.
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(requestTimeoutMs);
    loop.exec();

    // Without a response head the attribute is unset and gives 0, so a timeout with no answer ends
    // in the exception below.
    const auto status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Read before abort(), which closes the reply.
    const auto text = reply->isFinished() ? reply->readAll() : QByteArray();
    reply->abort();
    reply->deleteLater();
    if (status != 200) {
        throw failure(QStringLiteral("registering %1 failed (%2): %3")
                          .arg(email)
                          .arg(status)
                          .arg(QString::fromUtf8(text)));
    }
    const auto answer = parseJson(text);
    return toQString(answer.at("token").get<std::string>());
}

QString ReferenceServer::log() const {
    QFile file(_folder.filePath(QStringLiteral("server.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace velmora
