// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/router/router_view.h"

#include <QLabel>

namespace velmora {

namespace {
// Mirrors the router's stack in a stacked layout. On every `changed`, `_sync` walks the stack and
// `_pageFor` moves a page over from `_pages` or builds one; what is left in `_pages` afterwards is
// stale and is deleted. Locations without a page get a plain label.
QWidget* notFoundPage(const Location& location, QWidget* parent) {
    auto* label = new QLabel(QObject::tr("Nothing here: %1").arg(location.path()), parent);
    // The path is whatever the location held.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setObjectName(QStringLiteral("not-found"));
    return label;
}
}  // namespace

RouterView::RouterView(Router& router, QWidget* parent)
    : QWidget(parent), _router(router), _layout(new QStackedLayout(this)) {
    connect(&_router, &Router::changed, this, &RouterView::_sync);
    // The router already has a location by now, so the first page is built without waiting for a
    // signal.
    _sync();
}

QWidget* RouterView::_pageFor(const Location& location, QMap<QString, QPointer<QWidget>>& keep) {
    const auto match = _router.match(location);
    // An unmatched path such as "/nope" is keyed "?/nope".
    const QString key = match ? match->pageKey() : QStringLiteral("?") + location.path();
    // Taking the page out of `_pages` protects it from the stale sweep in `_sync`.
    QPointer<QWidget> page = _pages.take(key);
    if (!page && match) {
        page = _takeShowing(*match);
    }
    if (page) {
        // Reused pages are told on each sync, even if their location did not change.
        if (auto* routed = dynamic_cast<RoutedPage*>(page.data()); routed && match) {
            routed->routeChanged(*match);
        }
    } else {
        for (const Route& route : _router.routes()) {
            if (match && route.pattern == match->pattern) {
                page = route.build(*match, _router, this);
                break;
            }
        }
        // Also covers a `build` that returned null.
        if (!page) {
            page = notFoundPage(location, this);
        }
        _layout->addWidget(page);
    }
    keep.insert(key, page);
    return page;
}

// Looks for a page of the same route that says it shows the match. The pattern is the key's part
// before the first "|": "/lists/:listId|listId=a" gives "/lists/:listId".
QPointer<QWidget> RouterView::_takeShowing(const RouteMatch& match) {
    for (auto it = _pages.begin(); it != _pages.end(); ++it) {
        const auto* routed = dynamic_cast<const RoutedPage*>(it.value().data());
        const bool sameRoute = it.key().section(QLatin1Char('|'), 0, 0) == match.pattern;
        if (routed && sameRoute && routed->shows(match)) {
            QPointer<QWidget> page = it.value();
            _pages.erase(it);
            return page;
        }
    }
    return nullptr;
}

void RouterView::_sync() {
    QMap<QString, QPointer<QWidget>> keep;
    QWidget* top = nullptr;
    for (const Location& location : _router.stack()) {
        top = _pageFor(location, keep);
    }
    // Pages no longer on the stack go.
    for (const QPointer<QWidget>& stale : std::as_const(_pages)) {
        if (stale) {
            _layout->removeWidget(stale);
            // Deletion waits for the event loop, because the navigation may have started in a
            // handler of this very page.
            stale->deleteLater();
        }
    }
    _pages = keep;
    _layout->setCurrentWidget(top);
}

}  // namespace velmora
