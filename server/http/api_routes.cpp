// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/http/api_routes.h"

#include <functional>

#include "server/http/http_replies.h"
#include "server/http/request_readers.h"
#include "server/json/json_writers.h"
#include "server/rules/sync_rules.h"

namespace velmora::server {
namespace {

using Request = HttpRequest;
using Response = HttpResponse;

using Handler = Router::Handler;
using UserHandler = std::function<void(const Request&, Response&, const std::string& userId)>;

// Sign-up, sign-in and the other account routes take small bodies only.
constexpr Router::Options openAccountRoute{maxAccountBodyBytes, false};
// The second member is true for account routes wrapped in signedIn() and false for routes that
// take no token.
constexpr Router::Options accountRoute{maxAccountBodyBytes, true};

/// Every route but sign-up and sign-in needs a valid bearer token.
Handler signedIn(AccountService& accounts, UserHandler handler) {
    // The token is checked on every request, before the handler is entered; when authenticate()
    // throws, the handler doesn't run. The user id passed on comes from the token and not from the
    // path or body. The account service is held by reference and must outlive the router.
    return [&accounts, handler = std::move(handler)](const Request& request, Response& response) {
        handler(request, response, accounts.authenticate(bearerToken(request)));
    };
}

// Registering and signing in answer in this same form, so a new account is signed in at once.
Json sessionJson(const Session& session) {
    return Json{{"token", session.token}, {"user", toJson(session.user)}};
}

template <class T>
Json arrayJson(const std::vector<T>& values) {
    // Starting from an explicit array makes an empty vector come out as [] and not as null.
    Json array = Json::array();
    for (const auto& value : values) {
        array.push_back(toJson(value));
    }
    return array;
}

std::int64_t requiredInteger(const std::optional<std::string>& text, std::string_view name) {
    const auto value = readInteger(text, name);
    if (!value) {
        // The name opens the message, so it is written as the start of a sentence: "The task id"
        // gives "The task id is required."
        throw badRequest("invalid_request", std::string(name) + " is required.");
    }
    return *value;
}

// The handlers run long after this function has returned. Capturing by reference works because
// accounts is itself a reference to the service; a local variable captured the same way would
// dangle.
void addAccountRoutes(Router& router, AccountService& accounts) {
    router.post(
        "/api/v1/auth/register",
        [&](const Request& request, Response& response) {
            sendJson(response,
                     sessionJson(accounts.registerAccount(readCredentials(request.body))));
        },
        openAccountRoute);
    router.post(
        "/api/v1/auth/login",
        [&](const Request& request, Response& response) {
            sendJson(response, sessionJson(accounts.login(readCredentials(request.body),
                                                          request.remoteAddress)));
        },
        openAccountRoute);
    router.post("/api/v1/auth/logout",
                signedIn(accounts,
                         [&](const Request& request, Response& response, auto&) {
                             // Signing out ends the session of this token, so the user id goes
                             // unused; logout-all below works from the user id instead.
                             accounts.logout(bearerToken(request));
                             sendNoContent(response);
                         }),
                accountRoute);
    router.post("/api/v1/auth/logout-all",
                signedIn(accounts,
                         [&](const Request&, Response& response, const std::string& userId) {
                             accounts.logoutEverywhere(userId);
                             sendNoContent(response);
                         }),
                accountRoute);
    router.post(
        "/api/v1/auth/password",
        signedIn(accounts,
                 [&](const Request& request, Response& response, const std::string& userId) {
                     // The service gets the token as well as the user, so it can tell the session
                     // making the request from the user's others.
                     accounts.changePassword(userId, bearerToken(request),
                                             readPasswordChange(request.body),
                                             request.remoteAddress);
                     sendNoContent(response);
                 }),
        accountRoute);
    router.get("/api/v1/me", signedIn(accounts, [&](const Request&, Response& response,
                                                    const std::string& userId) {
                   sendJson(response, toJson(accounts.user(userId)));
               }));
}

// Each handler copies Services, since the parameter itself is gone by the time a request arrives.
void addSyncRoutes(Router& router, Services services) {
    // For load balancers: no token, 503 while the database does not answer.
    router.get(
        "/health",
        [=](const Request&, Response& response) {
            const bool up = services.sync.databaseAnswers();
            sendJson(response, Json{{"status", up ? "ok" : "unavailable"}}, up ? 200 : 503);
        },
        RouteOptions{maxAccountBodyBytes, false});
    router.get(
        "/api/v1/todo/sync",
        signedIn(services.accounts, [=](const Request& request, Response& response,
                                        const std::string& userId) {
            // Both query values are optional. A missing "since" is passed on as missing, for the
            // sync service to deal with.
            const auto since = readInteger(queryValue(request, "since"), "The \"since\" value");
            const auto history =
                readInteger(queryValue(request, "history"), "The \"history\" value");
            // Only a negative number is refused: -1 gives a 400, while 0 is passed on as 0,
            // because the default below replaces a missing value only.
            if (history && *history < 0) {
                throw badRequest("invalid_request", "The \"history\" value can't be negative.");
            }
            // The answer is already JSON text, so it goes out through sendJsonText() and not
            // sendJson().
            sendJsonText(response, syncAnswer(services.sync.changes(
                                       userId, since, history.value_or(defaultHistoryDays))));
        }));
    router.patch("/api/v1/todo/preferences",
                 signedIn(services.accounts, [=](const Request& request, Response& response,
                                                 const std::string& userId) {
                     const auto merged = services.sync.updatePreferences(
                         userId, readPreferencesPatch(request.body));
                     // Answers with the merged preferences, not just the patch that was sent.
                     sendJson(response, Json{{"preferences", merged}});
                 }));
}

void addTaskRoutes(Router& router, Services services) {
    router.post("/api/v1/todo/changes",
                signedIn(services.accounts, [=](const Request& request, Response& response,
                                                const std::string& userId) {
                    // The whole body is read before apply() is called, so a body the reader
                    // refuses changes nothing. The answer is built from what apply() returns, not
                    // from the request.
                    const auto stored = services.tasks.apply(userId, readTaskChanges(request.body));
                    sendJsonText(response, tasksAnswer(stored));
                }));
    router.post("/api/v1/todo/lists/:list/tasks/:created/move",
                signedIn(services.accounts, [=](const Request& request, Response& response,
                                                const std::string& userId) {
                    // Path parameters count from 1 in the order they stand in the route: in
                    // /lists/abc/tasks/17/move, param(1) is "abc" and param(2) is "17". The task
                    // is addressed by its list and this integer together.
                    const auto created = requiredInteger(request.param(2), "The task id");
                    const auto move = readMove(request.body);
                    // The path names the list the task leaves and the body the one it goes to.
                    const auto tasks = services.tasks.move(userId, request.param(1), created,
                                                           move.targetListId, move.baseModified);
                    sendJsonText(response, tasksAnswer(tasks));
                }));
}

void addListRoutes(Router& router, Services services) {
    // The handlers below capture this reference, not a copy of Services as in the task and sync
    // routes. That holds only while Services refers to its services instead of containing them;
    // otherwise they would point into a parameter that is gone.
    auto& lists = services.lists;
    router.post("/api/v1/todo/lists",
                signedIn(services.accounts, [&](const Request& request, Response& response,
                                                const std::string& userId) {
                    const auto list = readNewList(request.body);
                    sendJson(response, toJson(lists.create(userId, list.name, list.clientId)));
                }));
    // Local to this function, so it may be used for building paths but not inside a handler, which
    // would capture it by reference and outlive it.
    const std::string list = "/api/v1/todo/lists/:list";
    router.get(list, signedIn(services.accounts, [&](const Request& request, Response& response,
                                                     const std::string& userId) {
                   sendJson(response, toJson(lists.get(userId, request.param(1))));
               }));
    router.patch(list, signedIn(services.accounts, [&](const Request& request, Response& response,
                                                       const std::string& userId) {
                     const auto rename = readListRename(request.body);
                     // The version from the body goes along with the new name, so the service can
                     // compare it with the list's current one.
                     sendJson(response, toJson(lists.rename(userId, request.param(1), rename.name,
                                                            rename.version)));
                 }));
    router.del(list, signedIn(services.accounts, [&](const Request& request, Response& response,
                                                     const std::string& userId) {
                   // The version of a deletion comes from the query, unlike that of a rename. It
                   // is required: without it the request ends in a 400 before remove() is reached.
                   const auto version =
                       requiredInteger(queryValue(request, "version"), "The \"version\" value");
                   lists.remove(userId, request.param(1), version);
                   sendNoContent(response);
               }));
    router.get(list + "/members",
               signedIn(services.accounts,
                        [&](const Request& request, Response& response, const std::string& userId) {
                            sendJson(response, arrayJson(lists.members(userId, request.param(1))));
                        }));
    router.post(list + "/members",
                signedIn(services.accounts, [&](const Request& request, Response& response,
                                                const std::string& userId) {
                    const auto email = readShareEmail(request.body);
                    sendJson(response, toJson(lists.share(userId, request.param(1), email)));
                }));
    router.del(list + "/members/:user",
               signedIn(services.accounts,
                        [&](const Request& request, Response& response, const std::string& userId) {
                            // Two users are involved: userId is the one asking, and param(2) is
                            // the member whose access ends.
                            lists.revoke(userId, request.param(1), request.param(2));
                            sendNoContent(response);
                        }));
}

}  // namespace

// The finished router keeps referring to the services, so they must live at least as long as it
// does.
Router apiRouter(Services services) {
    Router router;
    addAccountRoutes(router, services.accounts);
    addSyncRoutes(router, services);
    addTaskRoutes(router, services);
    addListRoutes(router, services);
    return router;
}

}  // namespace velmora::server
