// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/api/api_exception.h"

namespace velmora {
namespace {

struct ErrorAnswer {
    const char* label;
    int status;
    const char* body;
    const char* code;
    const char* message;
    // True when the body holds an object under "error", which is then kept whole even if its code
    // or message was unusable.
    bool keepsErrorObject;
};

// Code and message fall back separately. Inside an error object, a missing, null, non-text or
// blank message becomes "Request failed"; without such an object the status is added, so an empty
// body with 503 gives "Request failed (503)".
const ErrorAnswer errorAnswers[] = {
    {"error object", 409,
     R"({"error":{"code":"todo_conflict","message":"Changed elsewhere.",)"
     R"("conflicts":[]}})",
     "todo_conflict", "Changed elsewhere.", true},
    {"only a message", 409, R"({"error":{"message":"Already shared."}})", "error",
     "Already shared.", true},
    {"only a code", 400, R"({"error":{"code":"invalid_name"}})", "invalid_name", "Request failed",
     true},
    {"null code and message", 400, R"({"error":{"code":null,"message":null}})", "error",
     "Request failed", true},
    {"code and message of the wrong kind", 400, R"({"error":{"code":7,"message":["x"]}})", "error",
     "Request failed", true},
    {"blank message", 400, R"({"error":{"code":"x","message":"  "}})", "x", "Request failed", true},
    {"HTML page", 500, "<html><body>Internal Server Error</body></html>", "error",
     "Request failed (500)", false},
    {"empty body", 503, "", "error", "Request failed (503)", false},
    {"error that is text", 400, R"({"error":"bad"})", "error", "Request failed (400)", false},
    {"array", 404, R"([{"error":{"code":"x"}}])", "error", "Request failed (404)", false},
};

TEST(ApiExceptionTest, FromResponseReadsTheErrorObjectOrFallsBack) {
    for (const ErrorAnswer& row : errorAnswers) {
        SCOPED_TRACE(row.label);
        const ApiException e = ApiException::fromResponse(row.status, QString::fromUtf8(row.body));
        EXPECT_EQ(e.statusCode(), row.status);
        EXPECT_EQ(e.code(), QString::fromUtf8(row.code));
        EXPECT_EQ(e.message(), QString::fromUtf8(row.message));
        if (row.keepsErrorObject) {
            EXPECT_EQ(e.error(), parseJson(row.body)["error"]);
        } else {
            // An empty object does not equal a null value, so an exception that stored null here
            // would fail.
            EXPECT_EQ(e.error(), Json::object());
        }
    }
}

TEST(ApiExceptionTest, FromResponseKeepsExtraMembersForTheCaller) {
    const ApiException e = ApiException::fromResponse(
        409, QStringLiteral(R"({"error":{"code":"todo_conflict","message":"m","conflicts":)"
                            R"([{"listId":"a","created":5,"current":null}]}})"));
    EXPECT_EQ(e.error()["conflicts"][0]["created"], 5);
    EXPECT_TRUE(e.error()["conflicts"][0]["current"].is_null());
}

TEST(ApiExceptionTest, FixedExceptionsHaveNoStatusAndAnEmptyErrorObject) {
    const struct {
        ApiException exception;
        const char* code;
        const char* message;
    } rows[] = {
        {ApiException::network(), "network", "Could not reach the server. Check your connection."},
        {ApiException::guest(), "guest", "Sign in to do that."},
        {ApiException::unsentChanges(), "unsent_changes",
         "Some changes have not reached the server yet. Try again once they have."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(row.exception.statusCode(), 0);
        EXPECT_EQ(row.exception.code(), QString::fromUtf8(row.code));
        EXPECT_EQ(row.exception.message(), QString::fromUtf8(row.message));
        // what() returns a C string, so the characters have to be compared; EXPECT_EQ would
        // compare the two addresses.
        EXPECT_STREQ(row.exception.what(), row.message);
        EXPECT_EQ(row.exception.error(), Json::object());
    }
}

}  // namespace
}  // namespace velmora
