// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/theme/app_style_sheet.h"

namespace velmora {

// Builds the style sheet text by putting the theme's colours into numbered placeholders. The first
// `arg` call fills %1 to %9 in one pass and leaves %10 for the second, so a new colour must keep
// the numbers and the arguments in step. The text is a snapshot of one theme and has to be built
// and set again when the theme changes.
QString appStyleSheet(const AppTheme& t) {
    // Disabled buttons use the text colour made translucent, so they suit light and dark surfaces.
    // These two are written as HexArgb because plain `name()` drops the alpha.
    QColor disabled = t.onSurface;
    disabled.setAlphaF(0.12f);
    QColor disabledText = t.onSurface;
    disabledText.setAlphaF(0.38f);
    // Plain-text dialog buttons: the style's stock OK/Cancel pictures clash with the icon set.
    return QStringLiteral(
               "QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 0; }"
               "QPushButton[filled=\"true\"] { background: %1; color: %2; border: none;"
               " border-radius: 20px; padding: 0 24px; min-height: 40px; font-weight: 600; }"
               "QPushButton[filled=\"true\"]:hover { background: %3; }"
               "QPushButton[filled=\"true\"]:disabled { background: %4; color: %5; }"
               "QPushButton:flat { color: %1; border: none; padding: 8px 12px; }"
               "QPushButton:flat:hover { background: %6; border-radius: 18px; }"
               "QWidget#app-bar { background: %7; border-bottom: 1px solid %8; }"
               "QFrame#offline-banner, QFrame#guest-banner { background: %9; color: %10; }")
        .arg(t.primary.name(), t.onPrimary.name(), t.primary.lighter(110).name(),
             disabled.name(QColor::HexArgb), disabledText.name(QColor::HexArgb),
             t.secondaryContainer.name(), t.surfaceContainer.name(), t.outlineVariant.name(),
             t.secondaryContainer.name())
        .arg(t.onSecondaryContainer.name());
}

}  // namespace velmora
