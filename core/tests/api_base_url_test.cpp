// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/api/api_base_url.h"
#include "core/base/errors.h"

namespace velmora {
namespace {

TEST(ApiBaseUrlTest, AcceptsHttpsAnywhereAndPlainHttpOnlyOnThisComputer) {
    const struct {
        const char* given;
        const char* accepted;  // nullptr when refused
    } rows[] = {
        {"https://todo.example.com/api", "https://todo.example.com/api"},
        {"https://todo.example.com/api/", "https://todo.example.com/api"},
        {"HTTPS://todo.example.com/api", "HTTPS://todo.example.com/api"},
        {"http://127.0.0.1:8787/api", "http://127.0.0.1:8787/api"},
        {"http://[::1]:8787/api", "http://[::1]:8787/api"},
        {"http://localhost/api//", "http://localhost/api"},
        {"http://LOCALHOST:8787/api", "http://LOCALHOST:8787/api"},
        {"http://todo.example.com/api", nullptr},
        {"http://127.0.0.2/api", nullptr},
        {"http://127.0.0.1.example.com/api", nullptr},
        {"http://localhost.example.com/api", nullptr},
        {"ftp://todo.example.com/api", nullptr},
        {"https://user:secret@todo.example.com/api", nullptr},
        {"https://todo.example.com/api?x=1", nullptr},
        {"https://todo.example.com/api#x", nullptr},
        {"/api", nullptr},
        {"", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.given);
        if (row.accepted) {
            EXPECT_EQ(checkApiBaseUrl(QString::fromUtf8(row.given)),
                      QString::fromUtf8(row.accepted));
        } else {
            EXPECT_THROW(checkApiBaseUrl(QString::fromUtf8(row.given)), FormatException);
        }
    }
}

TEST(ApiBaseUrlTest, RefusalNeverRepeatsAPasswordInTheAddress) {
    try {
        checkApiBaseUrl(QStringLiteral("https://user:secret@todo.example.com/api"));
        FAIL() << "accepted an address with a password";
    } catch (const FormatException& e) {
        EXPECT_FALSE(e.message().contains(QStringLiteral("secret")));
    }
}

TEST(ApiBaseUrlTest, BuildTimeAddressIsUsableAndHasNoTrailingSlash) {
    const QString url = resolveApiBaseUrl();
    EXPECT_FALSE(url.endsWith(QLatin1Char('/')));
    EXPECT_EQ(checkApiBaseUrl(url), url);
}

}  // namespace
}  // namespace velmora
