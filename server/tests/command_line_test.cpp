// SPDX-License-Identifier: GPL-3.0-or-later
#include <signal.h>

#include <filesystem>
#include <regex>

#include "server/server_options.h"
#include "server/tests/support/server_fixture.h"

namespace velmora::server::testing {
namespace {

// Checks parsing alone, without starting a server: accepted spellings first, then defaults, then
// arguments that must throw.
TEST(CommandLine, OptionsAreRead) {
    // The brackets keep the colons of an IPv6 address apart from the one before the port. They are
    // not part of the host that is stored.
    const auto listen = parseServerOptions({"--listen", "[::1]:9000", "--db", "/tmp/x.db"});
    EXPECT_EQ(listen.host, "::1");
    EXPECT_EQ(listen.port, 9000);
    EXPECT_EQ(listen.databasePath, "/tmp/x.db");
    const auto split = parseServerOptions({"--host", "127.0.0.2", "--port", "0", "--public"});
    EXPECT_EQ(split.host, "127.0.0.2");
    EXPECT_EQ(split.port, 0);
    EXPECT_TRUE(split.allowPublic);
    const auto defaults = parseServerOptions({});
    EXPECT_EQ(defaults.host, "127.0.0.1");
    EXPECT_EQ(defaults.port, 8787);
    EXPECT_NE(defaults.databasePath.find("velmora-todo/server.db"), std::string::npos);
    const auto tls = parseServerOptions({"--tls-cert", "c.pem", "--tls-key", "k.pem"});
    EXPECT_TRUE(tls.usesTls());
    EXPECT_EQ(tls.tlsKeyPath, "k.pem");
    EXPECT_EQ(parseServerOptions({"--backup", "/tmp/copy.db"}).backupPath, "/tmp/copy.db");
    EXPECT_EQ(defaults.sessionDays, 90);
    EXPECT_EQ(parseServerOptions({"--session-days", "7"}).sessionDays, 7);
    // The option may be repeated and each use adds an address. Addresses are brought to one
    // spelling, so 2001:DB8::0001 is kept as 2001:db8::1 and can be compared as text.
    EXPECT_EQ(
        parseServerOptions({"--trusted-proxy", "10.0.0.5", "--trusted-proxy", "2001:DB8::0001"})
            .trustedProxies,
        (std::vector<std::string>{"10.0.0.5", "2001:db8::1"}));
    // The mistakes are a port above 65535, options without their value, an address without a host,
    // half of a TLS pair, session lengths that are not positive whole numbers, a proxy given by
    // name, and an unknown option. Only the first element needs its type spelled out; the others
    // follow from it.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--port", "70000"},
                                                {"--port"},
                                                {"--listen", "8787"},
                                                {"--tls-cert", "c.pem"},
                                                {"--tls-key", "k.pem"},
                                                {"--backup"},
                                                {"--session-days", "0"},
                                                {"--session-days", "1.5"},
                                                {"--session-days", "forever"},
                                                {"--trusted-proxy", "balancer.example.org"},
                                                {"--wat"}}) {
        EXPECT_THROW(parseServerOptions(bad), std::invalid_argument);
    }
}

TEST(CommandLine, OnlyLoopbackAddressesWithoutPublic) {
    for (const char* host : {"127.0.0.1", "127.1.2.3", "::1", "localhost"}) {
        EXPECT_TRUE(isLoopbackHost(host)) << host;
    }
    for (const char* host : {"0.0.0.0", "192.168.1.2", "::", "example.com"}) {
        EXPECT_FALSE(isLoopbackHost(host)) << host;
    }
    const auto folder = ServerProcess::temporaryFolder();
    // The real program must apply the rule as well. Without --public it ends with status 2, the
    // same as for an unknown option, and prints no port line.
    const auto [status, output] =
        ServerProcess::runToExit({"--host", "0.0.0.0", "--port", "0", "--db", folder + "/db"});
    EXPECT_EQ(status, 2);
    EXPECT_EQ(output, "");
    EXPECT_EQ(ServerProcess::runToExit({"--no-such-option"}).first, 2);
}

TEST(CommandLine, PlainHttpBeyondLoopbackNeedsPublicAndIsWarnedAbout) {
    struct Case {
        std::vector<std::string> arguments;
        bool mayListen;
        bool warned;
    };
    const std::vector<std::string> tls{"--tls-cert", "c.pem", "--tls-key", "k.pem"};
    // Takes the first list by value, so it can append to its own copy and leave the shared TLS
    // arguments alone.
    auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    for (const auto& [arguments, mayListen, warned] : std::vector<Case>{
             {{}, true, false},
             {{"--host", "::1"}, true, false},
             {{"--host", "0.0.0.0"}, false, true},
             {{"--host", "0.0.0.0", "--public"}, true, true},
             {with({"--host", "0.0.0.0"}, tls), true, false},
             {with({"--host", "127.0.0.1"}, tls), true, false},
         }) {
        const auto options = parseServerOptions(arguments);
        EXPECT_EQ(mayListenOn(options), mayListen) << options.host;
        EXPECT_EQ(!plainHttpWarning(options).empty(), warned) << options.host;
    }
}

TEST(CommandLine, VersionIsTheBuildsNameAndNumber) {
    EXPECT_TRUE(parseServerOptions({"--version"}).showVersion);
    const auto [status, output] = ServerProcess::runToExit({"--version"});
    EXPECT_EQ(status, 0);
    // regex_match has to cover the whole output, so a line such as "velmora_server 1.4.0+52" with
    // its line end passes, and anything printed before or after it fails.
    EXPECT_TRUE(std::regex_match(output, std::regex(R"(velmora_server \d+\.\d+\.\d+\+\d+\n)")))
        << output;
}

TEST(CommandLine, ListenPrintsTheChosenPortAndStopsCleanly) {
    // Port 0 lets the system pick a free port. The registration then proves that the port reported
    // is the one being served.
    ServerProcess server({}, {"--listen", "127.0.0.1:0"});
    EXPECT_GT(server.port(), 0);
    registerAccount(server.port(), "ann@example.com");
    EXPECT_EQ(server.stop(), 0);
}

// Stops the server at the earliest moment a caller could, 100 times over, since a gap between the
// port line and the signal handling would show only now and then. All rounds use the same database
// file, so each start also has to cope with what the last one left.
TEST(CommandLine, StopSignalsRightAfterStartUpAreNotLost) {
    const auto folder = ServerProcess::temporaryFolder();
    for (int i = 0; i < 100; ++i) {
        // stop() signals as soon as the port line has been read.
        ServerProcess server(folder + "/server.db");
        // Odd rounds send SIGINT before stop() sends its own signal, so a second signal during
        // shutdown must still end in status 0.
        if (i % 2) {
            kill(server.pid(), SIGINT);
        }
        ASSERT_EQ(server.stop(), 0) << "round " << i;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace velmora::server::testing
