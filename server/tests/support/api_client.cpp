// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/tests/support/api_client.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace velmora::server::testing {
namespace {

// Talks to the server under test at two levels. The ApiClient calls put "/api" before the path,
// add the headers and pass the result through toReply; registerAccount uses them to produce an
// account that is ready for a test. The socket functions work below HTTP, so a test can send text
// that an HTTP library would not produce.
constexpr const char* jsonType = "application/json";

Reply toReply(const httplib::Result& result) {
    // Only a failed exchange throws. An error status such as 404 is an ordinary reply that the
    // test can check.
    if (!result) {
        throw std::runtime_error("no answer from the server: " +
                                 httplib::to_string(result.error()));
    }
    Reply reply;
    reply.status = result->status;
    reply.text = result->body;
    reply.contentType = result->get_header_value("Content-Type");
    reply.retryAfter = result->get_header_value("Retry-After");
    // An answer that is not JSON leaves the body null, while text keeps what was received.
    try {
        reply.body = reply.text.empty() ? Json() : parseJson(reply.text);
    } catch (const JsonSyntaxError&) {
        reply.body = Json();
    }
    return reply;
}

}  // namespace

std::string Reply::errorCode() const {
    // The checks run from left to right, so "error" is read only once it is known to be there. A
    // null body stops at the first check and gives empty text.
    if (body.is_object() && body.contains("error") && body["error"].contains("code")) {
        return body["error"]["code"].get<std::string>();
    }
    return {};
}

ApiClient::ApiClient(int port, std::string token)
    : _client(std::make_unique<httplib::Client>("127.0.0.1", port)), _token(std::move(token)) {
    _client->set_read_timeout(60, 0);
    _client->set_write_timeout(60, 0);
}

httplib::Headers ApiClient::headers() const {
    httplib::Headers headers{{"Accept", jsonType}};
    // Without a token the header is left out entirely, which is how tests send anonymous requests.
    if (!_token.empty()) {
        headers.emplace("Authorization", "Bearer " + _token);
    }
    return headers;
}

Reply ApiClient::get(const std::string& path) {
    return toReply(_client->Get("/api" + path, headers()));
}

Reply ApiClient::post(const std::string& path, const Json& body) {
    return postText(path, body.dump());
}

// The text goes out as it is but labelled as JSON, so tests can send malformed bodies.
Reply ApiClient::postText(const std::string& path, const std::string& text) {
    return toReply(_client->Post("/api" + path, headers(), text, jsonType));
}

Reply ApiClient::patch(const std::string& path, const Json& body) {
    return patchText(path, body.dump());
}

Reply ApiClient::patchText(const std::string& path, const std::string& text) {
    return toReply(_client->Patch("/api" + path, headers(), text, jsonType));
}

Reply ApiClient::del(const std::string& path) {
    return toReply(_client->Delete("/api" + path, headers()));
}

Account registerAccount(int port, const std::string& email, const std::string& password) {
    ApiClient client(port);
    const auto reply =
        client.post("/v1/auth/register", Json{{"email", email}, {"password", password}});
    if (reply.status != 200) {
        throw std::runtime_error("register failed: " + reply.text);
    }
    Account account{reply.body["token"], reply.body["user"]["id"], reply.body["user"]["email"], {}};
    client.setToken(account.token);
    // The default list is read from a first sync, which needs the new token; until then the field
    // is empty.
    account.defaultListId = client.get("/v1/todo/sync").body["defaultListId"];
    return account;
}

int connectedSocket(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    // Limits each recv to ten seconds, so a server that keeps the connection open cannot hang the
    // test.
    timeval timeout{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    // The descriptor is closed here on failure; after success the caller has to close it.
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

std::string answerUntilClosed(int fd) {
    std::string answer;
    char buffer[4096];
    ssize_t n = 0;
    // recv gives 0 when the server closes and -1 on an error or timeout. Both end the loop, and
    // what arrived so far is returned.
    while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0) {
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    return answer;
}

std::string rawExchange(int port, const std::string& request) {
    const int fd = connectedSocket(port);
    if (fd < 0) {
        return {};
    }
    // If the server has already closed the connection, the flag turns the SIGPIPE that would end
    // the test program into an ordinary error.
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string answer = answerUntilClosed(fd);
    close(fd);
    return answer;
}

Json taskJson(const std::string& listId, std::int64_t created, const std::string& name,
              std::optional<std::int64_t> baseModified) {
    Json task{{"listId", listId}, {"created", created}, {"completed", nullptr},
              {"priority", 1.5},  {"name", name},       {"fields", Json::object()},
              {"deleted", false}};
    // The key is left out when there is no base, which is how a new task is sent.
    if (baseModified) {
        task["baseModified"] = *baseModified;
    }
    return task;
}

}  // namespace velmora::server::testing
