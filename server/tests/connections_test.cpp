// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "server/tests/support/server_fixture.h"

namespace velmora::server::testing {
namespace {

/// One client connection written by hand, so that tests choose how request bytes arrive.
class RawConnection {
public:
    // A failed connection shows up only as a negative descriptor, so a test has to check
    // `connected()` before it sends anything.
    explicit RawConnection(int port) : _fd(connectedSocket(port)) {}
    ~RawConnection() {
        if (_fd >= 0) {
            close(_fd);
        }
    }
    // The destructor closes the descriptor, so a copy would close the same number twice, perhaps
    // after the system had given it to another socket.
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return _fd >= 0; }
    // Without MSG_NOSIGNAL, writing to a connection the server has already closed would raise
    // SIGPIPE and end the whole test process.
    void send(const std::string& bytes) { ::send(_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // The qualified name reaches the namespace's function; unqualified, the name would find this
    // member instead. The read ends when the server closes, so the last request sent should ask
    // for that.
    std::string answerUntilClosed() const { return testing::answerUntilClosed(_fd); }

private:
    int _fd;
};

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class ConnectionsTest : public ServerTest {
protected:
    void SetUp() override { ann = signUp("ann"); }

    // Content-Length counts the body's bytes and tells the server where the next pipelined request
    // starts; an empty body gives 0. With `last` set, the request also asks the server to close
    // the connection, which is what lets `answerUntilClosed()` return.
    std::string request(const std::string& line, const std::string& body, bool last) const {
        return line + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + ann.token +
               "\r\nContent-Type: application/json\r\nContent-Length: " +
               std::to_string(body.size()) + (last ? "\r\nConnection: close" : "") + "\r\n\r\n" +
               body;
    }

    // Numbers the tasks from `first` to `first + count - 1`, so `pushBody(1, 3)` and `pushBody(4,
    // 2)` give tasks 1 to 3 and 4 to 5 without overlap.
    std::string pushBody(int first, int count) const {
        Json tasks = Json::array();
        for (int i = first; i < first + count; ++i) {
            tasks.push_back(taskJson(ann.defaultListId, i, "task " + std::to_string(i)));
        }
        return Json{{"tasks", tasks}}.dump();
    }

    Account ann;
};

TEST_P(ConnectionsTest, PipelinedRequestsSentInOneWriteAreEachAnswered) {
    RawConnection connection(server.port());
    ASSERT_TRUE(connection.connected());
    // Only the third request asks for the close; on an earlier one it would end the connection
    // before the rest were answered.
    connection.send(request("POST /api/v1/todo/changes", pushBody(1, 3), false) +
                    request("GET /api/v1/me", "", false) +
                    request("POST /api/v1/todo/changes", pushBody(4, 2), true));
    const auto answer = connection.answerUntilClosed();
    EXPECT_EQ(countOf(answer, "HTTP/1.1 200"), 3u) << answer;
    // Both pushes took effect, 3 + 2 tasks, and not just the first one in the write.
    EXPECT_EQ(sync(ann)["tasks"].size(), 5u);
}

TEST_P(ConnectionsTest, ALargeBodyArrivingInPiecesIsReadWhole) {
    const auto whole = request("POST /api/v1/todo/changes", pushBody(1, 500), true);
    RawConnection connection(server.port());
    ASSERT_TRUE(connection.connected());
    // Pieces of several sizes, with pauses, split the head and body at awkward places.
    const std::size_t pieces[] = {7, 100, 16 * 1024, 1, 40000, 3};
    std::size_t at = 0;
    for (const auto size : pieces) {
        // The first piece is "POST /a", a cut inside the request line. The six pieces add up to
        // 56,495 bytes, and the request must be at least that long, because `substr` throws when
        // its start lies past the end.
        connection.send(whole.substr(at, size));
        at += size;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    connection.send(whole.substr(at));
    const auto answer = connection.answerUntilClosed();
    // `rfind` with position 0 looks for a match at the very start only, so this checks how the
    // answer begins.
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer.substr(0, 300);
    EXPECT_EQ(sync(ann)["tasks"].size(), 500u);
}

TEST_P(ConnectionsTest, ARequestCutShortChangesNothing) {
    const auto whole = request("POST /api/v1/todo/changes", pushBody(1, 2), true);
    {
        RawConnection connection(server.port());
        ASSERT_TRUE(connection.connected());
        // Content-Length still names the full body, of which the last 10 bytes are never sent.
        // Leaving the block closes the socket, so the server meets the end of input while it still
        // expects bytes.
        connection.send(whole.substr(0, whole.size() - 10));
    }
    EXPECT_EQ(sync(ann)["tasks"].size(), 0u);
}

// An answer whose head and body left in separate writes waited for the client's delayed
// acknowledgement, about 40 ms per request on a kept-alive connection.
TEST_P(ConnectionsTest, AnswersOnAKeptAliveConnectionAreNotHeldBack) {
    httplib::Client kept("127.0.0.1", server.port());
    kept.set_keep_alive(true);
    const httplib::Headers headers{{"Authorization", "Bearer " + ann.token}};
    // The first request opens the connection and stays outside the measured time.
    ASSERT_EQ(kept.Get("/api/v1/me", headers)->status, 200);
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 50; ++i) {
        const auto result = kept.Get("/api/v1/me", headers);
        ASSERT_TRUE(result);
        ASSERT_EQ(result->status, 200);
    }
    // At about 40 ms each, 50 delayed answers would take some 2 s, twice the limit.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
}

INSTANTIATE_TEST_SUITE_P(Stores, ConnectionsTest, bothStores(), storeName);

}  // namespace
}  // namespace velmora::server::testing
