// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/router/paths.h"

#include <QUrl>

namespace velmora::paths {

namespace {

// Builds and reads the paths of list pages; encoding turns a "/" inside an id into %2F, which
// keeps the id to one segment.
const QString listPrefix = QStringLiteral("/lists/");

}  // namespace

QString list(const QString& listId) {
    return listPrefix + QString::fromLatin1(QUrl::toPercentEncoding(listId));
}

std::optional<QString> listIdIn(const QString& path) {
    // The slash test runs before decoding: "/lists/a%2Fb" gives "a/b", while "/lists/" and
    // "/lists/a/b" give nothing.
    if (!path.startsWith(listPrefix) || path.size() == listPrefix.size() ||
        path.indexOf(QLatin1Char('/'), listPrefix.size()) >= 0) {
        return std::nullopt;
    }
    return QUrl::fromPercentEncoding(path.mid(listPrefix.size()).toUtf8());
}

}  // namespace velmora::paths
