// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/tests/support/server_fixture.h"

namespace velmora::server::testing {
namespace {

// Sends broken, mistyped, oversized and misaddressed requests and checks the status and error that
// come back. Before each test, SetUp() signs Ann up and stores one task; expectIntact() later
// syncs and compares her tasks with that snapshot, so a refused request that still changed or lost
// data is noticed. A test that calls it must therefore not change her tasks or end her session
// first. The suite runs once per store.
class BadInputTest : public ServerTest {
protected:
    void SetUp() override {
        ann = signUp("ann");
        // Keeps what the push returned and not what was sent, as this is the form in which a later
        // sync must give the task back.
        stored = push(ann, Json::array({taskJson(ann.defaultListId, 1, "precious")}));
    }

    /// The server still answers and still holds what it held.
    void expectIntact() {
        const auto state = sync(ann);
        EXPECT_EQ(state["tasks"], stored);
    }

    static void expectErrorObject(const Reply& reply, int status, const std::string& what) {
        EXPECT_EQ(reply.status, status) << what << ": " << reply.text;
        // The lines below index into the body, so it has to be an object. A failed ASSERT leaves
        // only this helper; the calling test goes on with its next case.
        ASSERT_TRUE(reply.body.is_object()) << what;
        EXPECT_TRUE(reply.body["error"]["code"].is_string()) << what;
        EXPECT_TRUE(reply.body["error"]["message"].is_string()) << what;
        EXPECT_EQ(reply.contentType, "application/json; charset=utf-8") << what;
    }

    Account ann;
    Json stored;
};

TEST_P(BadInputTest, MalformedBodiesGetAnErrorObject) {
    const std::string list = "/v1/todo/lists/" + ann.defaultListId;
    // 200,000 levels deep: a reader that calls itself for each level could run out of stack and
    // take the server down.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    // Here the nesting sits in a field of an otherwise ordinary task, so a check of the outer
    // levels alone would miss it.
    const std::string deepInside = "{\"tasks\":[{\"listId\":\"" + ann.defaultListId +
                                   "\",\"created\":9,\"fields\":{\"x\":" + std::string(100, '[') +
                                   std::string(100, ']') + "}}]}";
    // Each body goes to each route below, 13 bodies to 8 routes. For the last one the length is
    // passed along, because a string built from the bare literal would stop at the NUL.
    const std::pair<const char*, std::string> bodies[] = {
        {"empty", ""},
        {"truncated", "{\"tasks\": ["},
        {"not JSON", "tasks=1"},
        {"trailing text", "{} {}"},
        {"bad literal", "{\"email\": nul}"},
        {"invalid UTF-8", "{\"email\": \"\xff\xfe\", \"name\": \"\xc3\"}"},
        {"lone surrogate", "{\"name\": \"\\ud800\"}"},
        {"number out of range", "{\"version\": 1e999, \"created\": -1e999}"},
        {"nested deeply", deep},
        {"nested deeply inside a task", deepInside},
        {"wrong top-level type", "[\"email\", \"password\"]"},
        {"a bare string", "\"hello\""},
        {"NUL byte", std::string("{\"name\":\"a\0b\"}", 15)},
    };
    const std::pair<const char*, std::string> posts[] = {
        {"register", "/v1/auth/register"}, {"login", "/v1/auth/login"},
        {"changes", "/v1/todo/changes"},   {"new list", "/v1/todo/lists"},
        {"share", list + "/members"},      {"move", list + "/tasks/1/move"},
    };
    const std::pair<const char*, std::string> patches[] = {
        {"rename", list},
        {"preferences", "/v1/todo/preferences"},
    };
    auto c = client(ann);
    for (const auto& [what, body] : bodies) {
        for (const auto& [route, path] : posts) {
            // Sign-up and sign-in take at most 4 KiB.
            const bool tooLarge = path.rfind("/v1/auth/", 0) == 0 && body.size() > 4096;
            // The deeply nested body has 400,000 bytes, so the sign-up and sign-in routes refuse
            // it by size with 413, while the others get as far as its content and answer 400.
            expectErrorObject(c.postText(path, body), tooLarge ? 413 : 400,
                              std::string(route) + " with " + what);
        }
        for (const auto& [route, path] : patches) {
            expectErrorObject(c.patchText(path, body), 400, std::string(route) + " with " + what);
        }
    }
    expectIntact();
}

TEST_P(BadInputTest, WrongTypesAreNamed) {
    const std::string list = "/v1/todo/lists/" + ann.defaultListId;
    struct Case {
        std::string path;
        Json body;
        std::string code;
    };
    // On the account routes the code names the field at fault, and a missing password counts as a
    // weak one. The number 12345678 is refused although its digits would make a long enough
    // password: values are not converted to text.
    const Case cases[] = {
        {"/v1/auth/register", {{"email", 1}, {"password", "12345678"}}, "invalid_email"},
        {"/v1/auth/register", {{"email", "a@b.c"}, {"password", 12345678}}, "weak_password"},
        {"/v1/auth/login", {{"email", "ann@example.com"}}, "weak_password"},
        {"/v1/todo/changes", {{"tasks", "all of them"}}, "invalid_request"},
        {"/v1/todo/changes", Json::object(), "invalid_request"},
        {"/v1/todo/lists", {{"name", "x"}, {"clientId", 7}}, "invalid_request"},
        {"/v1/todo/lists", {{"name", "x"}, {"clientId", std::string(500, 'c')}}, "invalid_request"},
        {list + "/tasks/1/move", {{"targetListId", "x"}, {"baseModified", "1"}}, "invalid_request"},
    };
    for (const auto& c : cases) {
        const auto reply = client(ann).post(c.path, c.body);
        EXPECT_EQ(reply.status, 400) << c.path << " " << c.body.dump();
        EXPECT_EQ(reply.errorCode(), c.code) << c.path << " " << c.body.dump();
    }
    // Renaming is a PATCH, so it cannot go through the loop of posts. The version is text here,
    // and "1" must not pass for 1.
    const auto rename = client(ann).patch(list, Json{{"name", "x"}, {"version", "1"}});
    EXPECT_EQ(rename.errorCode(), "invalid_request");
    expectIntact();
}

TEST_P(BadInputTest, BadQueryValuesAreRefused) {
    const std::string list = "/v1/todo/lists/" + ann.defaultListId;
    auto c = client(ann);
    // Covers text, a fraction, an empty value, a negative number and one too large for 64 bits;
    // each must be refused, not cut down to something usable.
    const std::string queries[] = {"?since=abc",    "?since=1.5",
                                   "?since=",       "?history=-1",
                                   "?history=lots", "?since=99999999999999999999999"};
    for (const auto& query : queries) {
        expectErrorObject(c.get("/v1/todo/sync" + query), 400, query);
    }
    expectErrorObject(c.del(list + "?version=abc"), 400, "delete with a bad version");
    // The task's number in the path must be plain digits: "1e3" is not read as 1000.
    expectErrorObject(c.post(list + "/tasks/1e3/move", Json{{"targetListId", "x"}}), 400, "move");
    // Very large but within 64 bits, so it is accepted, and the task must still be in the reply.
    EXPECT_EQ(sync(ann, "?history=999999999999")["tasks"].size(), 1u);
    expectIntact();
}

TEST_P(BadInputTest, UnknownAddressesAreNotFound) {
    auto c = client(ann);
    // Known paths with a method they do not offer, such as DELETE on sync, also answer 404. The
    // last two put an overlong id and encoded line breaks where a list id belongs.
    const Reply replies[] = {
        c.get("/v2/todo/sync"),
        c.get(""),
        c.get("/v1/todo/lists"),
        c.del("/v1/todo/sync"),
        c.patch("/v1/me", Json::object()),
        c.get("/v1/todo/lists/" + ann.defaultListId + "/tasks"),
        c.get("/v1/todo/lists/" + std::string(7000, 'x')),
        c.get("/v1/todo/lists/%0Aforged%20line%0D"),
    };
    for (const auto& reply : replies) {
        expectErrorObject(reply, 404, reply.text);
    }
    // A bare client sends the path as it stands; without the leading /api, even a real route must
    // not be found.
    httplib::Client raw("127.0.0.1", server.port());
    const auto outside = raw.Get("/v1/me");
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->status, 404);
    // Decoded line breaks in a path never start a log line of their own.
    const auto log = server.logText();
    EXPECT_EQ(log.find("\nforged"), std::string::npos) << log;
    expectIntact();
}

TEST_P(BadInputTest, RequestsWithoutALengthHaveAnEmptyBody) {
    // Builds a whole request with neither a length nor a chunked coding, which HTTP takes to mean
    // that there is no body.
    const auto head = [&](const std::string& line) {
        return line + "\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + ann.token +
               "\r\nConnection: close\r\n\r\n";
    };
    const auto created = rawExchange(server.port(), head("POST /api/v1/todo/lists HTTP/1.1"));
    // The server must answer at once and not wait for a body: creating a list needs JSON, so an
    // empty one is an error, while the logout below needs none and succeeds.
    EXPECT_EQ(created.rfind("HTTP/1.1 400", 0), 0u) << created;
    EXPECT_NE(created.find("\"invalid_json\""), std::string::npos) << created;
    // Comes last because it ends the session whose token both requests use.
    const auto logout = rawExchange(server.port(), head("POST /api/v1/auth/logout HTTP/1.1"));
    EXPECT_EQ(logout.rfind("HTTP/1.1 204", 0), 0u) << logout;
}

TEST_P(BadInputTest, BodiesOverSixteenMebibytesAreRefused) {
    // The padding is 17 MiB, and the JSON around it is well formed with an empty task list, so
    // size is the only reason to refuse it.
    const std::string body = "{\"tasks\": [], \"padding\": \"" + std::string(17 << 20, 'x') + "\"}";
    expectErrorObject(client(ann).postText("/v1/todo/changes", body), 413, "huge body");
    expectIntact();
}

TEST_P(BadInputTest, ObjectsWithVeryManyKeysAreReadQuickly) {
    // Guards against a reader whose time grows with the square of an object's size.
    std::string body = "{\"tasks\": []";
    // Adds the keys "k0" to "k299999", less than 4 MB in all, which keeps the body under the size
    // limit. The route has no use for them and must ignore them, hence the 200 below.
    for (int i = 0; i < 300000; ++i) {
        body += ",\"k" + std::to_string(i) + "\":0";
    }
    body += "}";
    auto c = client(ann);
    const auto reply = c.postText("/v1/todo/changes", body);
    EXPECT_EQ(reply.status, 200);
    expectIntact();
}

// Every test above runs against both stores, since refused input must leave either of them
// unchanged.
INSTANTIATE_TEST_SUITE_P(Stores, BadInputTest, bothStores(), storeName);

}  // namespace
}  // namespace velmora::server::testing
