// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/splash_page.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/widgets/app_title.h"
#include "core/widgets/spinner.h"

namespace velmora {

// Builds a fixed page with the title bar on top and a spinner held in the middle of the remaining
// height by a stretch above and one below. Qt's parent links own the child widgets, so nothing is
// deleted by hand.
SplashPage::SplashPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("splash"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("app-bar"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(16, 12, 16, 12);
    barLayout->addWidget(new AppTitle(std::nullopt, false, bar));
    layout->addWidget(bar);
    layout->addStretch();
    layout->addWidget(new Spinner(36, this), 0, Qt::AlignCenter);
    layout->addStretch();
}

}  // namespace velmora
