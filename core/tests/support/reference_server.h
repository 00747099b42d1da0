// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace velmora {

/// The real reference server (the binary named by VELMORA_SERVER_BIN, which the test function
/// of the build sets) on a free port of 127.0.0.1, with its database in a temporary folder, so
/// client code can be tested end to end. Stopped when the object goes.
class ReferenceServer {
public:
    /// Starts the server and waits until it listens; throws std::runtime_error when it can't.
    ReferenceServer();
    /// Uses a server already running on 127.0.0.1 at the port (such as instances behind a load
    /// balancer); starts and stops nothing.
    explicit ReferenceServer(int port) : _port(port) {}
    /// The same, serving HTTPS with the given PEM files.
    ReferenceServer(const QString& tlsCertificate, const QString& tlsKey);
    ~ReferenceServer();
    ReferenceServer(const ReferenceServer&) = delete;
    ReferenceServer& operator=(const ReferenceServer&) = delete;

    /// The API base address, "http://127.0.0.1:" + port + "/api" ("https" with TLS).
    QString baseUrl() const;
    int port() const { return _port; }

    /// Registers an account and gives its bearer token; throws std::runtime_error on failure.
    QString registerUser(const QString& email,
                         const QString& password = QStringLiteral("correct horse battery"));

    /// What the server logged (one line per request).
    QString log() const;

private:
    void _start(const QStringList& extraArguments);

    QTemporaryDir _folder;
    QString _scheme = QStringLiteral("http");
    QProcess _process;
    int _port = 0;
};

}  // namespace velmora
