// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "core/base/json.h"

namespace velmora {

/// Character sets an answer may name; anything else, or none, reads as Latin-1 as HTTP says.
enum class BodyCharset { utf8, latin1, ascii };

/// The character set named by the "charset" parameter of a Content-Type value.
BodyCharset charsetOf(const QByteArray& contentType);

/// A success body decoded as JSON: none for an empty body or JSON null. Throws FormatException
/// when the bytes do not fit the character set or the text is not JSON.
std::optional<Json> decodeJsonBody(const QByteArray& body, const QByteArray& contentType);

/// An error body as text; bytes that do not fit the character set are replaced, so a garbled
/// error answer still becomes an ApiException.
QString errorBodyText(const QByteArray& body, const QByteArray& contentType);

}  // namespace velmora
