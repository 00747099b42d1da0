// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/api/response_body.h"

#include <QList>

#include "core/base/errors.h"

namespace velmora {

namespace {

// Turns the bytes of an answer into JSON or error text, guided by the charset parameter of the
// Content-Type header. The name is found without regard to case or surrounding quotes, so
// charset="UTF-8" reads as utf-8, and it selects one of three decodings. Success bodies are held
// to their character set and to JSON syntax and throw when they break either, while error bodies
// are always turned into some text.
QByteArray charsetName(const QByteArray& contentType) {
    const QList<QByteArray> parts = contentType.split(';');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts[i].trimmed();
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0 || parameter.left(equals).trimmed().toLower() != "charset") {
            continue;
        }
        QByteArray value = parameter.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) {
            value = value.mid(1, value.size() - 2);
        }
        return value.toLower();
    }
    return {};
}

bool isAscii(const QByteArray& bytes) {
    for (const char byte : bytes) {
        // Plain char may be signed, in which case 0xE9 would be negative and pass as ASCII without
        // the cast.
        if (static_cast<unsigned char>(byte) > 0x7F) {
            return false;
        }
    }
    return true;
}

// The parser's own message quotes the text it read, which may hold a token of a sign-in answer:
// say only where the answer went wrong.
Json parseAnswer(const QByteArray& utf8) {
    try {
        return Json::parse(utf8.constData(), utf8.constData() + utf8.size());
    } catch (const Json::parse_error& e) {
        // The position counts bytes of the UTF-8 text given to the parser; for a Latin-1 answer it
        // can lie beyond the received position, as each character above 0x7F grows to two bytes.
        throw FormatException(
            QStringLiteral("The server's answer is not valid JSON (at byte %1).").arg(e.byte));
    }
}

}  // namespace

BodyCharset charsetOf(const QByteArray& contentType) {
    const QByteArray name = charsetName(contentType);
    if (name == "utf-8" || name == "utf8") {
        return BodyCharset::utf8;
    }
    if (name == "us-ascii" || name == "ascii") {
        return BodyCharset::ascii;
    }
    return BodyCharset::latin1;
}

std::optional<Json> decodeJsonBody(const QByteArray& body, const QByteArray& contentType) {
    // Tested before parsing because the parser rejects empty input; a body of only spaces is not
    // empty and does throw.
    if (body.isEmpty()) {
        return std::nullopt;
    }
    Json decoded;
    switch (charsetOf(contentType)) {
        case BodyCharset::utf8:
            // The parser checks the UTF-8 of every string itself; no copy of a large answer.
            decoded = parseAnswer(body);
            break;
        case BodyCharset::ascii:
            if (!isAscii(body)) {
                throw FormatException(
                    QStringLiteral("The server's answer is not the ASCII text it claims to be."));
            }
            // ASCII is a subset of UTF-8, so the checked bytes need no conversion.
            decoded = parseAnswer(body);
            break;
        case BodyCharset::latin1:
            // The parser expects UTF-8, so the Latin-1 byte E9 is first turned into C3 A9.
            decoded = parseAnswer(QString::fromLatin1(body).toUtf8());
            break;
    }
    if (decoded.is_null()) {
        return std::nullopt;
    }
    return decoded;
}

QString errorBodyText(const QByteArray& body, const QByteArray& contentType) {
    // ASCII bodies take the Latin-1 branch too, where every byte maps to a character and nothing
    // can fail.
    return charsetOf(contentType) == BodyCharset::utf8 ? QString::fromUtf8(body)
                                                       : QString::fromLatin1(body);
}

}  // namespace velmora
