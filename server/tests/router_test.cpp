// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "server/http/router.h"

namespace velmora::server {
namespace {

TEST(Router, FindsRoutesByMethodAndSegments) {
    Router router;
    // Only the lookup is tested, so the handler is never called.
    const auto nothing = [](const HttpRequest&, HttpResponse&) {};
    router.get("/api/v1/me", nothing);
    // The third argument sets the body limit and whether a token is needed; the route for `me`
    // leaves it out and gets the defaults.
    router.get("/api/v1/todo/lists/:list", nothing, {maxAccountBodyBytes, false});
    router.post("/api/v1/todo/lists/:list/tasks/:created/move", nothing);
    struct Case {
        std::string method;
        std::string path;
        bool found;
        std::vector<std::string> params;
    };
    // Parameters are expected decoded and in path order. "a%20b%2Fc" gives "a b/c" as one value,
    // so the path is split before decoding and an escaped slash starts no new segment. Malformed
    // escapes such as "%zz%4" stay as written, and an empty segment never fills a parameter.
    const Case cases[] = {
        {"GET", "/api/v1/me", true, {}},
        {"POST", "/api/v1/me", false, {}},
        {"GET", "/api/v1/me/", false, {}},
        {"GET", "/api/v1/todo/lists/abc", true, {"abc"}},
        {"GET", "/api/v1/todo/lists/", false, {}},
        {"GET", "/api/v1/todo/lists/a%20b%2Fc", true, {"a b/c"}},
        {"GET", "/api/v1/todo/lists/%zz%4", true, {"%zz%4"}},
        {"POST", "/api/v1/todo/lists/l/tasks/17/move", true, {"l", "17"}},
        {"POST", "/api/v1/todo/lists/l/tasks//move", false, {}},
        {"GET", std::string(20000, '/'), false, {}},
    };
    for (const auto& c : cases) {
        const auto match = router.find(c.method, c.path);
        // Ends the test on a mismatch, before `match` is looked into.
        ASSERT_EQ(match.has_value(), c.found) << c.method << " " << c.path;
        if (match) {
            EXPECT_EQ(match->second, c.params) << c.path;
        }
    }
    const auto list = router.find("GET", "/api/v1/todo/lists/x");
    EXPECT_EQ(list->first->bodyLimit, maxAccountBodyBytes);
    EXPECT_FALSE(list->first->needsToken);
    EXPECT_TRUE(router.find("GET", "/api/v1/me")->first->needsToken);
}

TEST(Router, QueryPartsDecodePlusAsSpace) {
    // The plus from "%2B" stays a plus: a decoded character is not decoded a second time.
    EXPECT_EQ(percentDecoded("a+b%2B", true), "a b+");
    EXPECT_EQ(percentDecoded("a+b", false), "a+b");
}

}  // namespace
}  // namespace velmora::server
