// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QPalette>
#include <QString>
#include <QStyleFactory>

#include "core/theme/app_style.h"
#include "core/theme/app_style_sheet.h"
#include "core/theme/app_theme.h"

namespace velmora::testing {

/// The folder that screenshots for a person to look at go to, from VELMORA_SCREENSHOTS; empty
/// when none are wanted.
inline QString screenshotFolder() {
    return qEnvironmentVariable("VELMORA_SCREENSHOTS");
}

/// Runs `take(name)` in the light and then the dark theme ("light", "dark") with the app's own
/// style, palette and style sheet, and gives the tests that follow Qt's plain look back.
template <class Take>
void inEachTheme(Take take) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    app->setStyle(new AppStyle());
    for (const Brightness brightness : {Brightness::Light, Brightness::Dark}) {
        const AppTheme theme = buildAppTheme(brightness);
        app->setPalette(theme.palette());
        app->setStyleSheet(appStyleSheet(theme));
        take(QString::fromLatin1(brightness == Brightness::Light ? "light" : "dark"));
    }
    app->setStyleSheet(QString());
    app->setPalette(QPalette());
    app->setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

}  // namespace velmora::testing
