// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

namespace velmora {

/// The server's base address fixed at build time, without a trailing slash.
QString resolveApiBaseUrl();

/// Checks a base address before any request goes to it and gives it without a trailing slash.
/// Only HTTPS is accepted, and plain HTTP for 127.0.0.1, ::1 and localhost, so the sign-in token
/// never travels in the clear. Throws FormatException otherwise.
QString checkApiBaseUrl(const QString& baseUrl);

}  // namespace velmora
