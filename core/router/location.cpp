// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/router/location.h"

#include <QUrl>

namespace velmora {

namespace {
// Turns location text into a path with decoded query pairs, and back. `parse` cuts at the first
// "?" and keeps the path as written; query names and values go through `decode`, which changes "+"
// to a space before percent-decoding, so "%2B" still comes out as a plus. `toString` reverses this
// by encoding both halves of a pair and leaving the path alone.
QString decode(const QString& part) {
    QByteArray bytes = part.toUtf8();
    bytes.replace('+', ' ');
    return QUrl::fromPercentEncoding(bytes);
}
}  // namespace

Location Location::parse(const QString& text) {
    const qsizetype mark = text.indexOf(QLatin1Char('?'));
    QString path = mark < 0 ? text : text.left(mark);
    // A bare query such as "?a=1" names the root page.
    if (path.isEmpty()) {
        path = QStringLiteral("/");
    }
    QList<QPair<QString, QString>> query;
    if (mark >= 0) {
        for (const QString& pair : text.mid(mark + 1).split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
            // Only the first "=" divides, so "k=a=b" gives "k" and "a=b"; a name without "=" gets
            // an empty value.
            const qsizetype eq = pair.indexOf(QLatin1Char('='));
            query.append({decode(eq < 0 ? pair : pair.left(eq)),
                          eq < 0 ? QString() : decode(pair.mid(eq + 1))});
        }
    }
    return Location(path, query);
}

// The first of several equal keys wins. A key written without a value gives an empty string, not
// nothing.
std::optional<QString> Location::queryValue(const QString& key) const {
    for (const auto& [k, v] : _query) {
        if (k == key) {
            return v;
        }
    }
    return std::nullopt;
}

QString Location::toString() const {
    QString text = _path;
    for (qsizetype i = 0; i < _query.size(); ++i) {
        text += i == 0 ? QLatin1Char('?') : QLatin1Char('&');
        text += QString::fromLatin1(QUrl::toPercentEncoding(_query[i].first));
        text += QLatin1Char('=');
        text += QString::fromLatin1(QUrl::toPercentEncoding(_query[i].second));
    }
    return text;
}

}  // namespace velmora
