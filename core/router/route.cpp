// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/router/route.h"

#include <QUrl>

namespace velmora {

// Compares a path with a route pattern segment by segment, collecting the ":" segments as
// parameters, and derives the page's key from pattern and parameters. The query travels in the
// match but stays out of the key.
QString RouteMatch::pageKey() const {
    QStringList parts{pattern};
    QStringList names = params.keys();
    // QHash has no fixed order; sorting gives equal parameters equal keys.
    names.sort();
    for (const QString& name : names) {
        parts << name + QLatin1Char('=') + params.value(name);
    }
    return parts.join(QLatin1Char('|'));
}

std::optional<RouteMatch> Route::match(const Location& location) const {
    const QStringList want = pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Empty segments are dropped, so "/lists/a/" matches like "/lists/a".
    const QStringList have = location.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (want.size() != have.size()) {
        return std::nullopt;
    }
    RouteMatch result{pattern, location, {}};
    for (qsizetype i = 0; i < want.size(); ++i) {
        if (want[i].startsWith(QLatin1Char(':'))) {
            // Decoding after the split keeps an encoded slash inside its parameter.
            result.params.insert(want[i].mid(1), QUrl::fromPercentEncoding(have[i].toUtf8()));
        } else if (want[i] != have[i]) {
            return std::nullopt;
        }
    }
    return result;
}

}  // namespace velmora
