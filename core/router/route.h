// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QWidget>
#include <functional>

#include "core/router/location.h"

namespace velmora {

class Router;

/// A location matched against a route: the route's pattern and its path parameters.
struct RouteMatch {
    QString pattern;
    Location location;
    QHash<QString, QString> params;

    /// Identifies the page: a different pattern or parameter builds a fresh page.
    QString pageKey() const;
};

/// One entry of the route table: a pattern such as "/lists/:listId" and its page.
struct Route {
    QString pattern;
    std::function<QWidget*(const RouteMatch&, Router& router, QWidget* parent)> build;

    /// The match of `location` against this route; nothing when it does not match.
    std::optional<RouteMatch> match(const Location& location) const;
};

/// A page that follows changes of its own location (a new query for the same page).
class RoutedPage {
public:
    virtual ~RoutedPage() = default;
    virtual void routeChanged(const RouteMatch& match) = 0;
    /// Whether `match`, a location of this page's route with other path parameters, names what
    /// this page already shows (an item that got a new id): the page is then kept and told
    /// through `routeChanged`, so nothing open on it is lost.
    virtual bool shows(const RouteMatch&) const { return false; }
};

}  // namespace velmora
