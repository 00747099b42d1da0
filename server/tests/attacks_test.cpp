// SPDX-License-Identifier: GPL-3.0-or-later
#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>
#include <thread>

#include "server/tests/support/server_fixture.h"

namespace velmora::server::testing {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

/// A raw client connection from a chosen loopback address, so that tests can act as several
/// peers and send any bytes at any pace.
class Peer {
public:
    // Binds to the chosen address before connecting, because that is the address the server sees
    // as the peer. The local port stays 0, so the kernel picks a free one. A failure does not
    // throw: it leaves _fd at -1, which connected() reports.
    Peer(int port, const std::string& from = "127.0.0.1") {
        _fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, from.c_str(), &local.sin_addr);
        sockaddr_in remote{};
        remote.sin_family = AF_INET;
        remote.sin_port = htons(static_cast<std::uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
        if (::bind(_fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
            connect(_fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
            close(_fd);
            _fd = -1;
        }
    }
    ~Peer() {
        if (_fd >= 0) {
            close(_fd);
        }
    }
    // A copy would close the same descriptor a second time.
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    bool connected() const { return _fd >= 0; }

    /// Sends without blocking; false once the server no longer takes bytes.
    bool send(const std::string& bytes) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE would
        // end the test process.
        const auto sent = ::send(_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        // A full send buffer counts as success, as the server may just be slow to read. True
        // therefore means that the connection still stands, not that all the bytes went out.
        return sent >= 0 || errno == EAGAIN;
    }

    /// Whether the server has closed the connection, waiting at most the time.
    bool closedWithin(std::chrono::milliseconds wait) {
        const auto deadline = Clock::now() + wait;
        char buffer[4096];
        while (Clock::now() < deadline) {
            pollfd entry{_fd, POLLIN, 0};
            // Waits in slices of 50 ms so that the deadline is looked at again; a call can overrun
            // its time by about one slice.
            if (poll(&entry, 1, 50) > 0) {
                const auto n = recv(_fd, buffer, sizeof buffer, 0);
                // Zero is an orderly close and a negative result an error such as a reset; both
                // count as closed.
                if (n <= 0) {
                    return true;
                }
                // Kept across calls, so answer() also includes what arrived during an earlier
                // wait.
                _received.append(buffer, static_cast<std::size_t>(n));
            }
        }
        return false;
    }

    /// What the server sent until it closed the connection (or a few seconds passed).
    const std::string& answer() {
        // A time-out is not reported: the caller gets whatever came so far, as a reference that
        // lasts as long as this Peer.
        closedWithin(5s);
        return _received;
    }

private:
    int _fd = -1;
    std::string _received;
};

// Moves on by one character after a match, so overlapping matches count too: "aa" occurs twice in
// "aaa".
std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Gives each test a server of its own. Tests call start() themselves, because the command-line
// options differ, and must do so before any other helper: these need the running server and Bob's
// token.
class AttackTest : public ::testing::Test {
protected:
    void start(std::vector<std::string> arguments = {}) {
        server = std::make_unique<ServerProcess>(std::string(), std::move(arguments));
        bob = registerAccount(server->port(), "bob@example.com");
        // Measured after Bob's sign-up, so the memory taken by starting and by hashing one
        // password belongs to the baseline.
        rssBefore = server->residentKiB();
    }

    /// A signed-in user's request is answered within a second.
    void expectServed() {
        // Started before the client is made, so a delay in taking on the new connection counts as
        // well.
        const auto started = Clock::now();
        EXPECT_EQ(ApiClient(server->port(), bob.token).get("/v1/me").status, 200);
        EXPECT_LT(Clock::now() - started, 1s);
    }

    // The limit is growth since start() and not total size: 20 * 1024 allows less than 20 MiB
    // more.
    void expectMemoryBounded(std::size_t growthKiB) {
        const auto now = server->residentKiB();
        EXPECT_LT(now, rssBefore + growthKiB) << "from " << rssBefore << " KiB to " << now;
    }

    // With `last`, the server is asked to close after its reply, so that reading until the close
    // ends promptly. Without it, the request could be followed by others on the same connection.
    std::string meRequest(bool last = true) const {
        return "GET /api/v1/me HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + bob.token +
               (last ? "\r\nConnection: close" : "") + "\r\n\r\n";
    }

    std::size_t listCount() {
        return ApiClient(server->port(), bob.token).get("/v1/todo/sync").body["lists"].size();
    }

    std::unique_ptr<ServerProcess> server;
    Account bob;
    std::size_t rssBefore = 0;
};

TEST_F(AttackTest, SlowSendersAreCutOffWhileOthersAreServed) {
    start({"--head-timeout", "2"});
    std::vector<std::unique_ptr<Peer>> slow;
    for (int i = 0; i < 16; ++i) {
        // The slow peers share an address of their own, which sets them apart from callers at
        // 127.0.0.1.
        slow.push_back(std::make_unique<Peer>(server->port(), "127.0.0.2"));
        ASSERT_TRUE(slow.back()->connected());
        slow.back()->send("GET /api/v1/me HTTP/1.1\r\n");
    }
    const auto started = Clock::now();
    // One byte per connection every 200 ms: never a whole head.
    while (Clock::now() - started < 1500ms) {
        for (auto& peer : slow) {
            peer->send("X");
        }
        expectServed();
        std::this_thread::sleep_for(200ms);
    }
    // Sending went on for about 1.5 s, less than the head time-out of 2, so the wait below covers
    // the moment when the time-out falls due.
    expectMemoryBounded(20 * 1024);
    for (auto& peer : slow) {
        EXPECT_TRUE(peer->closedWithin(3s));
    }
    // The peers are waited for one after another, each with a fresh 3 s; this bounds the total, so
    // they must be cut off at about the same time.
    EXPECT_LT(Clock::now() - started, 5s);
    expectServed();
}

TEST_F(AttackTest, IdleSocketsCostNeitherServiceNorAQuickStop) {
    start();
    std::vector<std::unique_ptr<Peer>> idle;
    for (int i = 0; i < 200; ++i) {
        idle.push_back(
            std::make_unique<Peer>(server->port(), "127.0.1." + std::to_string(i % 4 + 1)));
        ASSERT_TRUE(idle.back()->connected()) << i;
    }
    // A connect succeeds as soon as the kernel has finished the handshake; the pause lets the
    // server pick up the connections too.
    std::this_thread::sleep_for(200ms);
    expectServed();
    expectMemoryBounded(20 * 1024);
    const auto stopping = Clock::now();
    // All 200 sockets are still open here, so stopping must not wait for the clients to leave.
    EXPECT_EQ(server->stop(), 0);
    EXPECT_LT(Clock::now() - stopping, 3s);
}

TEST_F(AttackTest, ConnectionsPerAddressAreLimited) {
    start({"--connections-per-address", "8"});
    std::vector<std::unique_ptr<Peer>> held;
    for (int i = 0; i < 8; ++i) {
        held.push_back(std::make_unique<Peer>(server->port(), "127.0.0.3"));
    }
    // The ninth connection from this address. The kernel may still complete it, so the refusal
    // shows as a close and not as a failed connect.
    Peer extra(server->port(), "127.0.0.3");
    EXPECT_TRUE(extra.closedWithin(2s));
    for (auto& peer : held) {
        EXPECT_FALSE(peer->closedWithin(10ms));
    }
    expectServed();
    // Destroying the Peer closes its socket; after a moment for the server to notice, the place
    // must be free for the same address.
    held.pop_back();
    std::this_thread::sleep_for(200ms);
    Peer again(server->port(), "127.0.0.3");
    again.send(meRequest());
    // rfind with position 0 matches at the beginning only, so this tests what the answer starts
    // with.
    EXPECT_EQ(again.answer().rfind("HTTP/1.1 200", 0), 0u) << again.answer();
}

TEST_F(AttackTest, HeaderFloodsAreRefusedAt16KiB) {
    start();
    Peer flood(server->port());
    // There is no empty line, so the head never ends and the lines below keep adding to it.
    flood.send("GET /api/v1/me HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    const std::string line = "X-Flood: " + std::string(1000, 'f') + "\r\n";
    // At most 4096 lines of 1011 bytes, nearly 4 MiB; the loop ends early once the server has
    // closed the connection.
    for (int i = 0; i < 4096 && flood.send(line); ++i) {
    }
    const auto& answer = flood.answer();
    EXPECT_EQ(answer.rfind("HTTP/1.1 431", 0), 0u) << answer.substr(0, 200);
    EXPECT_NE(answer.find("\"headers_too_large\""), std::string::npos);
    expectServed();
    expectMemoryBounded(32 * 1024);

    std::string manyFields = "GET /api/v1/me HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    // All these fields come to less than 1 KiB, so it is their number that must be refused here,
    // not their size.
    for (int i = 0; i < 100; ++i) {
        manyFields += "X-" + std::to_string(i) + ": 1\r\n";
    }
    EXPECT_EQ(rawExchange(server->port(), manyFields + "\r\n").rfind("HTTP/1.1 431", 0), 0u);
    // A large but allowed head.
    const auto large = "GET /api/v1/me HTTP/1.1\r\nX-Big: " + std::string(12 * 1024, 'b') +
                       "\r\nAuthorization: Bearer " + bob.token + "\r\nConnection: close\r\n\r\n";
    EXPECT_EQ(rawExchange(server->port(), large).rfind("HTTP/1.1 200", 0), 0u);
}

TEST_F(AttackTest, AMalformedRequestClosesTheConnection) {
    start();
    // Ends after a header line and not after the empty one, so each case adds its own length or
    // coding fields and then closes the head.
    const std::string post =
        "POST /api/v1/todo/lists HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        "Authorization: Bearer " +
        bob.token + "\r\n";
    // Most cases leave it unclear where the body ends. In the first, a length of 5 ends the body
    // right after "{}   ", while 40 would swallow the start of the request that follows. In the
    // second, "0\r\n\r\n" is 5 bytes long, so both readings agree, and it must be refused all the
    // same.
    const std::pair<const char*, std::string> cases[] = {
        {"two lengths", post + "Content-Length: 5\r\nContent-Length: 40\r\n\r\n{}   "},
        {"length then coding",
         post + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n"},
        {"coding then length",
         post + "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n0\r\n\r\n"},
        {"length and other coding",
         post + "Content-Length: 5\r\nTransfer-Encoding: gzip\r\n\r\n{}   "},
        {"unknown coding", post + "Transfer-Encoding: gzip\r\n\r\n"},
        {"chunked not last", post + "Transfer-Encoding: chunked, gzip\r\n\r\n0\r\n\r\n"},
        {"space before colon", post + "Content-Length : 0\r\n\r\n"},
        {"bad chunk size", post + "Transfer-Encoding: chunked\r\n\r\nzz\r\n{}\r\n0\r\n\r\n"},
        {"line over 16 KiB", post + "X-Long: " + std::string(17 * 1024, 'x') + "\r\n\r\n"},
    };
    for (const auto& [what, request] : cases) {
        // The request that a proxy in front might see inside the malformed one is never answered.
        const auto answer = rawExchange(server->port(), request + meRequest(false));
        // A single status line means that the second request got no reply of its own.
        EXPECT_EQ(countOf(answer, "HTTP/1.1 "), 1u) << what << ": " << answer;
        EXPECT_TRUE(answer.rfind("HTTP/1.1 400", 0) == 0 || answer.rfind("HTTP/1.1 431", 0) == 0)
            << what << ": " << answer;
        EXPECT_NE(answer.find("\"error\""), std::string::npos) << what;
    }
    // Just Bob's default list: none of the malformed posts created one.
    EXPECT_EQ(listCount(), 1u);
    expectServed();
    expectMemoryBounded(20 * 1024);
}

TEST_F(AttackTest, BodyFloodsAreRefusedBeforeTheyAreRead) {
    start();
    // The announced 16,000,000 bytes are still under 16 MiB, so it is the missing token that stops
    // the pushes, while sign-up stops at its own smaller limit.
    const std::string huge = "Content-Type: application/json\r\nContent-Length: 16000000\r\n\r\n";
    std::vector<std::unique_ptr<Peer>> floods;
    for (int i = 0; i < 16; ++i) {
        floods.push_back(std::make_unique<Peer>(server->port(), "127.0.0.4"));
        // Sign-up takes 4 KiB at most; pushes need an account before their body is read.
        floods.back()->send(
            std::string(i % 2 ? "POST /api/v1/auth/register" : "POST /api/v1/todo/changes") +
            " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + huge);
        // Sends 1 MiB at most, far less than announced, so an answer can only come from a server
        // that does not wait for the whole body.
        for (int k = 0; k < 64 && floods.back()->send(std::string(16 * 1024, '[')); ++k) {
        }
    }
    for (int i = 0; i < 16; ++i) {
        const auto& answer = floods[i]->answer();
        EXPECT_EQ(answer.rfind(i % 2 ? "HTTP/1.1 413" : "HTTP/1.1 401", 0), 0u) << answer;
    }
    expectServed();
    expectMemoryBounded(32 * 1024);
    // Without a length, the limit is met while reading.
    std::string chunked =
        "POST /api/v1/auth/login HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n";
    // Eight chunks of hexadecimal 400, that is 1024 bytes each, make 8 KiB: twice the limit.
    for (int i = 0; i < 8; ++i) {
        chunked += "400\r\n" + std::string(1024, '[') + "\r\n";
    }
    EXPECT_EQ(rawExchange(server->port(), chunked + "0\r\n\r\n").rfind("HTTP/1.1 413", 0), 0u);
    // A small body that is no object is refused before it is parsed.
    const auto nested =
        ApiClient(server->port()).postText("/v1/auth/login", std::string(4000, '['));
    // 4000 bytes stay below the 4 KiB limit, hence 400 and not 413.
    EXPECT_EQ(nested.status, 400);
}

TEST_F(AttackTest, ABodyMustArriveInTime) {
    start({"--body-timeout", "1"});
    Peer slow(server->port());
    // Announces 100 bytes but sends only the first 8, then falls silent.
    slow.send("POST /api/v1/todo/lists HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " +
              bob.token + "\r\nContent-Length: 100\r\n\r\n{\"name\":");
    const auto started = Clock::now();
    EXPECT_TRUE(slow.closedWithin(3s));
    // The lower bound shows that the server did wait for the rest and did not turn the request
    // away at once.
    EXPECT_GT(Clock::now() - started, 500ms);
    EXPECT_EQ(listCount(), 1u);
}

TEST_F(AttackTest, StoppingFinishesTheRequestsUnderWay) {
    start();
    Peer signingUp(server->port());
    const std::string body = R"({"email":"carol@example.com","password":"correct horse battery"})";
    signingUp.send("POST /api/v1/auth/register HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
                   std::to_string(body.size()) + "\r\n\r\n" + body);
    // Password hashing keeps the request busy for a while.
    std::this_thread::sleep_for(30ms);
    // Signals the process directly, so that the answer can be read while the server is shutting
    // down; stop() comes last, for the exit status.
    kill(server->pid(), SIGTERM);
    const auto& answer = signingUp.answer();
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
    EXPECT_NE(answer.find("\"token\""), std::string::npos);
    EXPECT_EQ(server->stop(), 0);
}

}  // namespace
}  // namespace velmora::server::testing
