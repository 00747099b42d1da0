// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/offline/failure_kind.h"

#include <gtest/gtest.h>

#include "core/api/api_exception.h"

namespace velmora {
namespace {

struct FailureCase {
    // Becomes part of the test's name through the generator at the end, so it must be unique and
    // hold only letters and digits.
    const char* name;
    ApiException error;
    FailureKind kind;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

// Builds an error answer with a readable code in its body. A case that needs an unreadable body
// calls `fromResponse` itself.
ApiException answer(int status, const char* code) {
    return ApiException::fromResponse(
        status, QStringLiteral(R"({"error":{"code":"%1","message":"No."}})").arg(code));
}

class FailureKindTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailureKindTest, SortsTheFailureByWhatTheAnswerSays) {
    EXPECT_EQ(failureKind(GetParam().error), GetParam().kind);
}

// Status and body decide together: 403 with an error code is a refusal, but 403 with an HTML page
// is `Other`. The range is checked at its edges, with 400 and 499 refused and 399 and 500 not,
// although all four answers carry a code. A request held back on the device counts as `Offline`,
// like a missing connection.
INSTANTIATE_TEST_SUITE_P(
    Failures, FailureKindTest,
    ::testing::Values(
        FailureCase{"NoConnection", ApiException::network(), FailureKind::Offline},
        FailureCase{"RefusedHereWithoutAsking", ApiException::unsentChanges(),
                    FailureKind::Offline},
        FailureCase{"InvalidTask", answer(400, "invalid_task"), FailureKind::Refused},
        FailureCase{"SessionEnded", answer(401, "invalid_token"), FailureKind::Refused},
        FailureCase{"Forbidden", answer(403, "forbidden"), FailureKind::Refused},
        FailureCase{"ListNotFound", answer(404, "todo_list_not_found"), FailureKind::Refused},
        FailureCase{"Conflict", answer(409, "todo_conflict"), FailureKind::Refused},
        FailureCase{"TooManyAttempts", answer(429, "too_many_attempts"), FailureKind::Refused},
        FailureCase{"AGatewaysRefusalPage", ApiException::fromResponse(403, "<html>"),
                    FailureKind::Other},
        FailureCase{"LastClientStatus", answer(499, "closed"), FailureKind::Refused},
        FailureCase{"BelowTheRefusals", answer(399, "odd"), FailureKind::Other},
        FailureCase{"ServerFailure", answer(500, "internal_error"), FailureKind::Other},
        FailureCase{"GatewayPage", ApiException::fromResponse(503, "<html>"), FailureKind::Other}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

}  // namespace
}  // namespace velmora
