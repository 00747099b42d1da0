// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/theme/app_theme.h"

namespace velmora {

namespace {

// A colour of the seed's hue at a tone from 0 (black) to 100 (white), with the chroma
// scaled down for neutral roles.
QColor tone(const QColor& seed, int toneValue, double chromaScale = 1.0) {
    // Only hue and saturation come from the seed; its own lightness is dropped. The app's seed has
    // a saturation of about 0.65, so a scale of 0.6 gives about 0.39.
    const float hue = seed.hslHueF();
    const float saturation = static_cast<float>(seed.hslSaturationF() * chromaScale);
    // A grey has no hue and reports -1, which `fromHslF` does not accept, so it becomes 0.
    return QColor::fromHslF(hue < 0 ? 0 : hue, saturation, toneValue / 100.0f);
}

// The lightness of each role in percent. The two tables below are filled by position, so a changed
// order here would compile and silently swap colours.
struct Tones {
    int primary, onPrimary, container, onContainer, surface, surfaceContainer, onSurface,
        onSurfaceVariant, outline, outlineVariant, error, onError, errorContainer, onErrorContainer;
};

// Dark roles on light surfaces: primary at 40 carries text at 100.
constexpr Tones lightTones{40, 100, 90, 10, 98, 94, 10, 30, 50, 80, 40, 100, 90, 10};
// The reverse: primary at 80 carries text at 20, and surfaces lie near black.
constexpr Tones darkTones{80, 20, 30, 90, 8, 14, 90, 80, 60, 30, 80, 20, 30, 90};

}  // namespace

AppTheme buildAppTheme(Brightness brightness) {
    const QColor seed = QColor::fromRgb(appSeedColor);
    const QColor errorSeed = QColor::fromRgb(0xFFB3261E);
    const Tones& t = brightness == Brightness::Light ? lightTones : darkTones;
    // Filled by position, in the field order of `AppTheme`. The secondary containers share the
    // tones of the primary ones and differ only in their lower saturation.
    AppTheme theme{brightness,
                   tone(seed, t.primary),
                   tone(seed, t.onPrimary),
                   tone(seed, t.container, 0.6),
                   tone(seed, t.onContainer),
                   tone(seed, t.container, 0.25),
                   tone(seed, t.onContainer, 0.25),
                   tone(seed, t.surface, 0.08),
                   tone(seed, t.surfaceContainer, 0.1),
                   tone(seed, t.onSurface, 0.08),
                   tone(seed, t.onSurfaceVariant, 0.12),
                   tone(seed, t.outline, 0.12),
                   tone(seed, t.outlineVariant, 0.12),
                   tone(errorSeed, t.error),
                   tone(errorSeed, t.onError),
                   tone(errorSeed, t.errorContainer),
                   tone(errorSeed, t.onErrorContainer)};
    return theme;
}

AppTheme themeOf(const QPalette& palette) {
    // A palette doesn't say which theme made it, so the window colour decides. The surfaces have a
    // lightness of about 250 (98%) and 20 (8%) out of 255, far on either side of 128. A palette
    // from elsewhere gets the theme on its side.
    const bool dark = palette.color(QPalette::Window).lightness() < 128;
    return buildAppTheme(dark ? Brightness::Dark : Brightness::Light);
}

QPalette AppTheme::palette() const {
    QPalette p;
    // Without a group, `setColor` sets the active, inactive and disabled colours alike.
    p.setColor(QPalette::Window, surface);
    p.setColor(QPalette::WindowText, onSurface);
    // Input fields stand out from the window by being lighter in both themes: white over 98%, or
    // 14% over 8%.
    p.setColor(QPalette::Base,
               brightness == Brightness::Light ? QColor(Qt::white) : surfaceContainer);
    p.setColor(QPalette::AlternateBase, surfaceContainer);
    // Tooltips swap the surface and text colours to stand out from the window.
    p.setColor(QPalette::ToolTipBase, onSurface);
    p.setColor(QPalette::ToolTipText, surface);
    p.setColor(QPalette::PlaceholderText, onSurfaceVariant);
    p.setColor(QPalette::Text, onSurface);
    p.setColor(QPalette::Button, surfaceContainer);
    p.setColor(QPalette::ButtonText, onSurface);
    p.setColor(QPalette::BrightText, error);
    p.setColor(QPalette::Highlight, primary);
    p.setColor(QPalette::HighlightedText, onPrimary);
    p.setColor(QPalette::Link, primary);
    p.setColor(QPalette::LinkVisited, onPrimaryContainer);
    p.setColor(QPalette::Light, surface.lighter(120));
    p.setColor(QPalette::Midlight, surfaceContainer);
    p.setColor(QPalette::Mid, outlineVariant);
    p.setColor(QPalette::Dark, outline);
    p.setColor(QPalette::Shadow, QColor(0, 0, 0, 90));
    // Has to follow the calls above, which would overwrite the disabled colours.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        QColor disabled = onSurface;
        disabled.setAlphaF(0.38f);
        p.setColor(QPalette::Disabled, role, disabled);
    }
    return p;
}

}  // namespace velmora
