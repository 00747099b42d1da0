// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>
#include <optional>

#include "core/router/route.h"

namespace velmora {

/// The app's navigation: a route table, a stack of locations and redirect rules that run on
/// every navigation and whenever `refresh` is called.
class Router : public QObject {
    Q_OBJECT
public:
    /// Gives the location to go to instead, or nothing to stay.
    using Redirect = std::function<std::optional<QString>(const Location&)>;

    Router(QList<Route> routes, Redirect redirect, const QString& initial = QStringLiteral("/"),
           QObject* parent = nullptr);

    const Location& location() const { return _stack.last(); }
    const QList<Location>& stack() const { return _stack; }

    /// Replaces the whole stack with `location`.
    void go(const QString& location);
    /// Replaces the top page.
    void replace(const QString& location);
    /// Puts `location` on top of the current page.
    void push(const QString& location);
    bool canPop() const { return _stack.size() > 1; }
    void pop();
    /// Runs the redirect rules again for the current location.
    void refresh();

    std::optional<RouteMatch> match(const Location& location) const;
    const QList<Route>& routes() const { return _routes; }

signals:
    void changed();

private:
    Location _resolve(const Location& requested) const;
    void _setTop(const Location& location);

    QList<Route> _routes;
    Redirect _redirect;
    QList<Location> _stack;
};

}  // namespace velmora
