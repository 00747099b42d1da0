// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/router/router.h"
#include "core/core_log.h"

namespace velmora {

namespace {
// Guards against rules that send a location round in circles.
constexpr int maxRedirects = 8;
}  // namespace

// Holds the stack of locations and passes each requested one through the redirect rules before
// storing it, then emits `changed`. The stack starts with one entry and never becomes empty, which
// `location` relies on.
Router::Router(QList<Route> routes, Redirect redirect, const QString& initial, QObject* parent)
    : QObject(parent), _routes(std::move(routes)), _redirect(std::move(redirect)) {
    _stack.append(_resolve(Location::parse(initial)));
}

// Follows redirects until a rule gives nothing or the location it was asked about. After eight
// steps without settling it logs a warning and returns the last target reached.
Location Router::_resolve(const Location& requested) const {
    Location current = requested;
    for (int i = 0; i < maxRedirects; ++i) {
        const auto next = _redirect ? _redirect(current) : std::nullopt;
        if (!next) {
            return current;
        }
        const Location target = Location::parse(*next);
        if (target == current) {
            return current;
        }
        current = target;
    }
    qCWarning(lcCore) << "redirect loop from" << requested.toString();
    return current;
}

// Emits `changed` even when the location is the one already shown.
void Router::go(const QString& location) {
    _stack = {_resolve(Location::parse(location))};
    emit changed();
}

void Router::replace(const QString& location) {
    _setTop(_resolve(Location::parse(location)));
}

void Router::push(const QString& location) {
    _stack.append(_resolve(Location::parse(location)));
    emit changed();
}

void Router::pop() {
    if (!canPop()) {
        return;
    }
    _stack.removeLast();
    // The uncovered location was resolved when it was stored, but the rules may answer differently
    // now. If they redirect it, the target replaces the whole stack instead of only the top.
    const Location resolved = _resolve(location());
    if (!(resolved == location())) {
        _stack = {resolved};
    }
    emit changed();
}

void Router::refresh() {
    // Silent when the rules leave the location as it is.
    const Location resolved = _resolve(location());
    if (!(resolved == location())) {
        // A redirect replaces the whole stack, as going there would.
        _stack = {resolved};
        emit changed();
    }
}

void Router::_setTop(const Location& location) {
    _stack.last() = location;
    emit changed();
}

std::optional<RouteMatch> Router::match(const Location& location) const {
    // Table order decides: the first route that matches wins, so a fixed path must stand before a
    // parameter pattern that would also match it.
    for (const Route& route : _routes) {
        if (auto m = route.match(location)) {
            return m;
        }
    }
    return std::nullopt;
}

}  // namespace velmora
