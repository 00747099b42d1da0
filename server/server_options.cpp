// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/server_options.h"

#include <boost/asio/ip/address.hpp>
#include <charconv>
#include <cstdlib>
#include <stdexcept>

namespace velmora::server {
namespace {

// Turns the command line into server options and decides whether the chosen address may be served
// without TLS. Each argument is matched by name and its value is parsed strictly, with an
// invalid_argument exception for anything malformed. Checks that involve several options, and the
// default database path, wait until all arguments have been read. The listening rules look at the
// finished options: loopback addresses and TLS are accepted silently, while plain HTTP elsewhere
// needs an explicit flag and brings a warning.
int parsePort(const std::string& text) {
    int port = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    // Comparing end with the end of the text refuses trailing characters, as in "80x". Port 0 is
    // accepted and lets the system choose.
    if (error != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535) {
        throw std::invalid_argument("not a port number: " + text);
    }
    return port;
}

/// HOST:PORT, with an IPv6 host in brackets ([::1]:8787).
void parseListen(const std::string& text, ServerOptions& options) {
    // Searching from the right skips the colons inside an IPv6 host: "[::1]:8787" splits into
    // "[::1]" and "8787".
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        throw std::invalid_argument("--listen needs HOST:PORT, not " + text);
    }
    auto host = text.substr(0, colon);
    // The stored host has no brackets, which is the form isLoopbackHost() compares with. The size
    // check leaves a bare "[]" as it is.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    options.host = host;
    // With nothing after the colon the text is empty, and parsePort refuses it.
    options.port = parsePort(text.substr(colon + 1));
}

/// A whole number from 1 to the most, for the option of that name.
int parseCount(const std::string& name, const std::string& text, int most) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for int sets error, so it is refused like any other value out of range.
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > most) {
        throw std::invalid_argument(name + " needs a whole number from 1 to " +
                                    std::to_string(most) + ", not " + text);
    }
    return value;
}

/// An IP address in the form the server compares peers in.
std::string parseAddress(const std::string& name, const std::string& text) {
    boost::system::error_code error;
    // The overload with an error code doesn't throw, so the message below can name the option.
    const auto address = boost::asio::ip::make_address(text, error);
    if (error) {
        throw std::invalid_argument(name + " needs an IP address, not " + text);
    }
    // Gives one spelling per address: "2001:DB8:0::1" becomes "2001:db8::1".
    return address.to_string();
}

}  // namespace

// Printed on stdout for --help and on stderr after a bad argument. The option names and defaults
// are plain text here, so a change to the parser has to be repeated in it.
const char* const serverUsage =
    "Usage: velmora_server [OPTION]...\n"
    "       velmora_server --backup FILE [--db PATH]\n"
    "The reference server of the Velmora Todo REST API, with its data in one SQLite database\n"
    "or in PostgreSQL, where several instances can share one database.\n"
    "\n"
    "  --listen HOST:PORT  address to serve on (default 127.0.0.1:8787)\n"
    "  --host HOST         address to serve on (default 127.0.0.1)\n"
    "  --port PORT         port to serve on; 0 picks a free one (default 8787)\n"
    "  --db PATH           SQLite database (default: velmora-todo/server.db in the data folder)\n"
    "  --db postgresql://USER@HOST/DB\n"
    "                      PostgreSQL database (libpq address; keep passwords in ~/.pgpass)\n"
    "  --tls-cert FILE     serve HTTPS with this PEM certificate chain (needs --tls-key)\n"
    "  --tls-key FILE      the PEM private key of the certificate\n"
    "  --public            allow plain HTTP on an address other than the loopback address\n"
    "  --session-days N    sign a device out after N days without use (default 90)\n"
    "  --head-timeout S    seconds to send a request's head, and to wait between\n"
    "                      kept-alive requests (default 10)\n"
    "  --body-timeout S    seconds to send a request's body (default 60)\n"
    "  --connections-per-address N\n"
    "                      open connections allowed from one address (default 64)\n"
    "  --trusted-proxy ADDRESS\n"
    "                      a load balancer whose X-Forwarded-For names the client\n"
    "                      (may be given more than once)\n"
    "  --backup FILE       copy the database to FILE, consistently even while a server\n"
    "                      runs on it, and exit\n"
    "  -h, --help          show this help and exit\n"
    "  --version           show the version and exit\n"
    "\n"
    "Without TLS only loopback addresses are served unless --public is given.\n"
    "SIGTERM or SIGINT stops the server after the requests under way are answered.\n";

// Arguments are applied from left to right, so a repeated option keeps its last value, except
// --trusted-proxy, which collects them. After --listen, a later --host or --port replaces just
// that part.
ServerOptions parseServerOptions(const std::vector<std::string>& arguments) {
    ServerOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const auto& name = arguments[i];
        // Takes the next argument and moves i past it, so the loop doesn't read it as an option.
        // Call it once per option. The name reference was bound before i moves and still names the
        // option in error messages.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size()) {
                throw std::invalid_argument(name + " needs a value");
            }
            return arguments[++i];
        };
        if (name == "--listen") {
            parseListen(value(), options);
        } else if (name == "--host") {
            options.host = value();
        } else if (name == "--port") {
            options.port = parsePort(value());
        } else if (name == "--db") {
            options.databasePath = value();
        } else if (name == "--tls-cert") {
            options.tlsCertificatePath = value();
        } else if (name == "--tls-key") {
            options.tlsKeyPath = value();
        } else if (name == "--backup") {
            options.backupPath = value();
        } else if (name == "--session-days") {
            // At most 36,500 days, about a hundred years.
            options.sessionDays = parseCount(name, value(), 36500);
        } else if (name == "--head-timeout") {
            options.headTimeoutSeconds = parseCount(name, value(), 3600);
        } else if (name == "--body-timeout") {
            options.bodyTimeoutSeconds = parseCount(name, value(), 3600);
        } else if (name == "--connections-per-address") {
            options.connectionsPerAddress = parseCount(name, value(), 1000000);
        } else if (name == "--trusted-proxy") {
            options.trustedProxies.push_back(parseAddress(name, value()));
        } else if (name == "--public") {
            options.allowPublic = true;
        } else if (name == "--help" || name == "-h") {
            options.showHelp = true;
        } else if (name == "--version") {
            options.showVersion = true;
        } else {
            throw std::invalid_argument("unknown option: " + name);
        }
    }
    // True when exactly one of the two is given; both or neither pass.
    if (options.tlsCertificatePath.empty() != options.tlsKeyPath.empty()) {
        throw std::invalid_argument("--tls-cert and --tls-key go together");
    }
    // Done after the loop, so the environment is consulted only when no path was given.
    if (options.databasePath.empty()) {
        options.databasePath = defaultDatabasePath();
    }
    return options;
}

std::string defaultDatabasePath() {
    const char* home = std::getenv("HOME");
    // Falls back to the current folder when HOME is unset or empty.
    const std::string homeDir = home && *home ? home : ".";
#ifdef __APPLE__
    const std::string dataDir = homeDir + "/Library/Application Support";
#else
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const std::string dataDir = xdg && *xdg == '/' ? xdg : homeDir + "/.local/share";
#endif
    return dataDir + "/velmora-todo/server.db";
}

// Compares the text without resolving names, so another spelling of the IPv6 loopback, such as
// 0:0:0:0:0:0:0:1, doesn't count.
bool isLoopbackHost(const std::string& host) {
    return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

// One of the three conditions is enough. serve() asks this before it opens the database or a port.
bool mayListenOn(const ServerOptions& options) {
    return isLoopbackHost(options.host) || options.usesTls() || options.allowPublic;
}

// Empty text means there is nothing to warn about, so the caller can print the result
// unconditionally. Past the check in mayListenOn(), a warning appears only when --public was
// given.
std::string plainHttpWarning(const ServerOptions& options) {
    if (options.usesTls() || isLoopbackHost(options.host)) {
        return {};
    }
    return "velmora_server: warning: serving plain HTTP on " + options.host +
           "; passwords and tokens cross the network unencrypted. Use --tls-cert and --tls-key, "
           "or a TLS proxy in front.\n";
}

}  // namespace velmora::server
