// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace velmora::server {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8787;
    std::string databasePath;
    bool allowPublic = false;
    /// A token ends after this many days without use.
    int sessionDays = 90;
    /// Seconds a client has to send a request's head (also the idle time allowed between
    /// kept-alive requests) and its body.
    int headTimeoutSeconds = 10;
    int bodyTimeoutSeconds = 60;
    /// Open connections allowed from one address.
    int connectionsPerAddress = 64;
    /// Load balancers whose X-Forwarded-For names the client (for sign-in throttling).
    std::vector<std::string> trustedProxies;
    bool showHelp = false;
    bool showVersion = false;
    /// PEM files; when both are set the server speaks HTTPS only.
    std::string tlsCertificatePath;
    std::string tlsKeyPath;
    /// When set, the database is copied there and the server does not start.
    std::string backupPath;

    bool usesTls() const { return !tlsCertificatePath.empty(); }
};

/// Reads the command line; throws std::invalid_argument with a message for the user.
ServerOptions parseServerOptions(const std::vector<std::string>& arguments);

/// Where the database lives unless --db says otherwise: the user's data folder.
std::string defaultDatabasePath();

bool isLoopbackHost(const std::string& host);

/// Loopback addresses are always served; others over HTTPS, or over plain HTTP with --public.
bool mayListenOn(const ServerOptions& options);

/// The warning printed at start when plain HTTP is served beyond this machine, or empty text.
std::string plainHttpWarning(const ServerOptions& options);

extern const char* const serverUsage;

}  // namespace velmora::server
