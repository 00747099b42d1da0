// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMap>
#include <QPointer>
#include <QStackedLayout>
#include <QWidget>

#include "core/router/router.h"

namespace velmora {

/// Shows the page of the router's top location, keeping the pages of the stack below it
/// alive and building a page anew only when its route or path parameters change, unless the
/// page says it already shows what the new parameters name.
class RouterView : public QWidget {
    Q_OBJECT

public:
    explicit RouterView(Router& router, QWidget* parent = nullptr);

    /// The page shown now.
    QWidget* currentPage() const { return _layout->currentWidget(); }

private:
    void _sync();
    QWidget* _pageFor(const Location& location, QMap<QString, QPointer<QWidget>>& keep);
    QPointer<QWidget> _takeShowing(const RouteMatch& match);

    Router& _router;
    QStackedLayout* _layout;
    QMap<QString, QPointer<QWidget>> _pages;
};

}  // namespace velmora
