#pragma once

#include <string>
#include <vector>

namespace velmora::server {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8787;
    std::string databasePath;
    bool allowPublic = false;
    bool showHelp = false;
};

/// Reads the command line; throws std::invalid_argument with a message for the user.
ServerOptions parseServerOptions(const std::vector<std::string>& arguments);

/// Where the database lives unless --db says otherwise: the user's data folder.
std::string defaultDatabasePath();

/// Only loopback addresses are served unless --public is given.
bool isLoopbackHost(const std::string& host);

extern const char* const serverUsage;

}  // namespace velmora::server
