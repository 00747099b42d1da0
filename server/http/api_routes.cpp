#include "server/http/api_routes.h"

#include <functional>

#include "server/http/http_replies.h"
#include "server/http/request_readers.h"
#include "server/json/json_writers.h"
#include "server/rules/sync_rules.h"

namespace velmora::server {
namespace {

using httplib::Request;
using httplib::Response;

using Handler = std::function<void(const Request&, Response&)>;
using UserHandler = std::function<void(const Request&, Response&, const std::string& userId)>;

Handler guarded(Handler handler) {
    return [handler = std::move(handler)](const Request& request, Response& response) {
        try {
            handler(request, response);
        } catch (const ApiError& error) {
            sendError(response, error);
        }
    };
}

/// Every route but sign-up and sign-in needs a valid bearer token.
Handler signedIn(AccountService& accounts, UserHandler handler) {
    return guarded(
        [&accounts, handler = std::move(handler)](const Request& request, Response& response) {
            handler(request, response, accounts.authenticate(bearerToken(request)));
        });
}

Json sessionJson(const Session& session) {
    return Json{{"token", session.token}, {"user", toJson(session.user)}};
}

template <class T>
Json arrayJson(const std::vector<T>& values) {
    Json array = Json::array();
    for (const auto& value : values) {
        array.push_back(toJson(value));
    }
    return array;
}

std::int64_t requiredInteger(const std::optional<std::string>& text, std::string_view name) {
    const auto value = readInteger(text, name);
    if (!value) {
        throw badRequest("invalid_request", std::string(name) + " is required.");
    }
    return *value;
}

void addAccountRoutes(httplib::Server& server, AccountService& accounts) {
    server.Post("/api/v1/auth/register", guarded([&](const Request& request, Response& response) {
                    sendJson(response,
                             sessionJson(accounts.registerAccount(readCredentials(request.body))));
                }));
    server.Post("/api/v1/auth/login", guarded([&](const Request& request, Response& response) {
                    sendJson(response, sessionJson(accounts.login(readCredentials(request.body),
                                                                  request.remote_addr)));
                }));
    server.Post("/api/v1/auth/logout",
                signedIn(accounts, [&](const Request& request, Response& response, auto&) {
                    accounts.logout(bearerToken(request));
                    sendNoContent(response);
                }));
    server.Post(
        "/api/v1/auth/logout-all",
        signedIn(accounts, [&](const Request&, Response& response, const std::string& userId) {
            accounts.logoutEverywhere(userId);
            sendNoContent(response);
        }));
    server.Post("/api/v1/auth/password",
                signedIn(accounts, [&](const Request& request, Response& response,
                                       const std::string& userId) {
                    accounts.changePassword(userId, bearerToken(request),
                                            readPasswordChange(request.body), request.remote_addr);
                    sendNoContent(response);
                }));
    server.Get("/api/v1/me", signedIn(accounts, [&](const Request&, Response& response,
                                                    const std::string& userId) {
                   sendJson(response, toJson(accounts.user(userId)));
               }));
}

void addSyncRoutes(httplib::Server& server, Services services) {
    // For load balancers: no token, 503 while the database does not answer.
    server.Get("/health", [=](const Request&, Response& response) {
        const bool up = services.sync.databaseAnswers();
        sendJson(response, Json{{"status", up ? "ok" : "unavailable"}}, up ? 200 : 503);
    });
    server.Get(
        "/api/v1/todo/sync",
        signedIn(services.accounts, [=](const Request& request, Response& response,
                                        const std::string& userId) {
            const auto since = readInteger(queryValue(request, "since"), "The \"since\" value");
            const auto history =
                readInteger(queryValue(request, "history"), "The \"history\" value");
            if (history && *history < 0) {
                throw badRequest("invalid_request", "The \"history\" value can't be negative.");
            }
            sendJsonText(response, syncAnswer(services.sync.changes(
                                       userId, since, history.value_or(defaultHistoryDays))));
        }));
    server.Patch("/api/v1/todo/preferences",
                 signedIn(services.accounts, [=](const Request& request, Response& response,
                                                 const std::string& userId) {
                     const auto merged = services.sync.updatePreferences(
                         userId, readPreferencesPatch(request.body));
                     sendJson(response, Json{{"preferences", merged}});
                 }));
}

void addTaskRoutes(httplib::Server& server, Services services) {
    server.Post("/api/v1/todo/changes",
                signedIn(services.accounts, [=](const Request& request, Response& response,
                                                const std::string& userId) {
                    const auto stored = services.tasks.apply(userId, readTaskChanges(request.body));
                    sendJsonText(response, tasksAnswer(stored));
                }));
    server.Post(R"(/api/v1/todo/lists/([^/]+)/tasks/([^/]+)/move)",
                signedIn(services.accounts, [=](const Request& request, Response& response,
                                                const std::string& userId) {
                    const auto created = requiredInteger(request.matches[2].str(), "The task id");
                    const auto move = readMove(request.body);
                    const auto tasks = services.tasks.move(userId, request.matches[1], created,
                                                           move.targetListId, move.baseModified);
                    sendJsonText(response, tasksAnswer(tasks));
                }));
}

void addListRoutes(httplib::Server& server, Services services) {
    auto& lists = services.lists;
    server.Post("/api/v1/todo/lists",
                signedIn(services.accounts, [&](const Request& request, Response& response,
                                                const std::string& userId) {
                    const auto list = readNewList(request.body);
                    sendJson(response, toJson(lists.create(userId, list.name, list.clientId)));
                }));
    const std::string list = R"(/api/v1/todo/lists/([^/]+))";
    server.Get(list, signedIn(services.accounts, [&](const Request& request, Response& response,
                                                     const std::string& userId) {
                   sendJson(response, toJson(lists.get(userId, request.matches[1])));
               }));
    server.Patch(list, signedIn(services.accounts, [&](const Request& request, Response& response,
                                                       const std::string& userId) {
                     const auto rename = readListRename(request.body);
                     sendJson(response, toJson(lists.rename(userId, request.matches[1], rename.name,
                                                            rename.version)));
                 }));
    server.Delete(list, signedIn(services.accounts, [&](const Request& request, Response& response,
                                                        const std::string& userId) {
                      const auto version =
                          requiredInteger(queryValue(request, "version"), "The \"version\" value");
                      lists.remove(userId, request.matches[1], version);
                      sendNoContent(response);
                  }));
    server.Get(list + "/members",
               signedIn(services.accounts, [&](const Request& request, Response& response,
                                               const std::string& userId) {
                   sendJson(response, arrayJson(lists.members(userId, request.matches[1])));
               }));
    server.Post(list + "/members",
                signedIn(services.accounts, [&](const Request& request, Response& response,
                                                const std::string& userId) {
                    const auto email = readShareEmail(request.body);
                    sendJson(response, toJson(lists.share(userId, request.matches[1], email)));
                }));
    server.Delete(list + R"(/members/([^/]+))",
                  signedIn(services.accounts, [&](const Request& request, Response& response,
                                                  const std::string& userId) {
                      lists.revoke(userId, request.matches[1], request.matches[2]);
                      sendNoContent(response);
                  }));
}

}  // namespace

void addApiRoutes(httplib::Server& server, Services services) {
    addAccountRoutes(server, services.accounts);
    addSyncRoutes(server, services);
    addTaskRoutes(server, services);
    addListRoutes(server, services);
}

}  // namespace velmora::server
