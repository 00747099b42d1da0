// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>

namespace velmora {

enum class Brightness { Light, Dark };

/// The colour scheme of the app, generated from one seed colour in tonal steps.
struct AppTheme {
    Brightness brightness;
    QColor primary;
    QColor onPrimary;
    QColor primaryContainer;
    QColor onPrimaryContainer;
    QColor secondaryContainer;
    QColor onSecondaryContainer;
    QColor surface;
    QColor surfaceContainer;
    QColor onSurface;
    QColor onSurfaceVariant;
    QColor outline;
    QColor outlineVariant;
    QColor error;
    QColor onError;
    QColor errorContainer;
    QColor onErrorContainer;

    /// The widget palette for this scheme.
    QPalette palette() const;
};

/// The seed of the app's colours, a green.
inline constexpr QRgb appSeedColor = 0xFF1E8E3E;

/// The theme for `brightness` from the app's seed colour.
AppTheme buildAppTheme(Brightness brightness = Brightness::Light);

/// The theme whose palette `palette` is: dark when its window colour is dark. Widgets use it
/// for the roles a palette has no place for (error, containers).
AppTheme themeOf(const QPalette& palette);

}  // namespace velmora
