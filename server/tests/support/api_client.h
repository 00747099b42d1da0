// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <httplib.h>

#include <memory>
#include <optional>
#include <string>

#include "server/json/json_body.h"

namespace velmora::server::testing {

struct Reply {
    int status = 0;
    std::string text;
    std::string contentType;
    std::string retryAfter;
    Json body;  // null when the text is empty or not JSON

    /// The "code" of an error answer, or empty text.
    std::string errorCode() const;
};

/// A plain HTTP client of the API on 127.0.0.1, sending the bearer token when it has one.
class ApiClient {
public:
    explicit ApiClient(int port, std::string token = {});

    void setToken(std::string token) { _token = std::move(token); }
    const std::string& token() const { return _token; }

    Reply get(const std::string& path);
    Reply post(const std::string& path, const Json& body = Json::object());
    Reply postText(const std::string& path, const std::string& text);
    Reply patch(const std::string& path, const Json& body);
    Reply patchText(const std::string& path, const std::string& text);
    Reply del(const std::string& path);

private:
    httplib::Headers headers() const;

    std::unique_ptr<httplib::Client> _client;
    std::string _token;
};

struct Account {
    std::string token;
    std::string userId;
    std::string email;
    std::string defaultListId;
};

inline constexpr const char* testPassword = "correct horse battery";

/// Registers an account and reads its default list; fails the test when anything goes wrong.
Account registerAccount(int port, const std::string& email,
                        const std::string& password = testPassword);

/// A connection to 127.0.0.1 with a ten-second read timeout, or -1.
int connectedSocket(int port);

/// Everything the server writes on the connection until it closes it (or the timeout passes).
std::string answerUntilClosed(int fd);

/// Sends raw request text on a new connection and gives everything the server answers until it
/// closes the connection (or a few seconds pass).
std::string rawExchange(int port, const std::string& request);

/// A task object as the client sends it.
Json taskJson(const std::string& listId, std::int64_t created, const std::string& name,
              std::optional<std::int64_t> baseModified = std::nullopt);

}  // namespace velmora::server::testing
