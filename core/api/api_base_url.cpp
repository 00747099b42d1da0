// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/api/api_base_url.h"

#include "core/base/errors.h"

namespace velmora {

namespace {

QString withoutTrailingSlash(QString url) {
    while (url.endsWith(QLatin1Char('/'))) {
        url.chop(1);
    }
    return url;
}

bool isLoopbackHost(const QString& host) {
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("::1") ||
           host == QLatin1String("localhost");
}

[[noreturn]] void refuse(const QString& url, const char* reason) {
    throw FormatException(
        QStringLiteral("The server address \"%1\" %2.").arg(url, QLatin1String(reason)));
}

}  // namespace

QString resolveApiBaseUrl() {
    return withoutTrailingSlash(QStringLiteral(VELMORA_API_BASE_URL));
}

QString checkApiBaseUrl(const QString& baseUrl) {
    const QString trimmed = withoutTrailingSlash(baseUrl.trimmed());
    const QUrl url(trimmed, QUrl::StrictMode);
    // Text such as "example.org" parses as a bare path, so the empty host has to be tested
    // separately.
    if (!url.isValid() || url.host().isEmpty()) {
        throw FormatException(QStringLiteral("The server address is not a valid web address."));
    }
    // Never echo credentials written into the address.
    const QString shown = url.adjusted(QUrl::RemoveUserInfo).toString();
    if (!url.userInfo().isEmpty()) {
        refuse(shown, "must not hold a user name or password");
    }
    if (url.hasQuery() || url.hasFragment()) {
        refuse(shown, "must not have a query or a fragment");
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) {
        return trimmed;
    }
    if (scheme == QLatin1String("http") && isLoopbackHost(url.host())) {
        return trimmed;
    }
    refuse(shown, "must use https (plain http only for this computer)");
}

}  // namespace velmora
