// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QPixmap>

#include "core/theme/app_theme.h"

class QWidget;

namespace velmora {

/// Fonts, colours, sizes and icons of the painted rows, worked out once per palette and font of
/// the view rather than on every paint.
class RowStyle {
public:
    static constexpr int kCheckArea = 48;
    static constexpr int kCheckBox = 18;
    static constexpr int kIconButton = 40;
    static constexpr int kHandle = 48;
    static constexpr int kNoHandleGap = 8;
    static constexpr int kHeadingAdd = 48;
    static constexpr int kHeadingBand = 48;
    static constexpr int kHeadingGap = 8;
    static constexpr int kRowIcon = 20;
    static constexpr int kHeadingIcon = 24;

    RowStyle();

    /// Takes up the widget's palette and font when they changed since the last call.
    void update(const QWidget& widget);

    const AppTheme& theme() const { return _theme; }
    const QFont& nameFont() const { return _nameFont; }
    const QFont& dateFont() const { return _dateFont; }
    const QFont& headingFont() const { return _headingFont; }
    const QFont& countFont() const { return _countFont; }
    const QFontMetrics& nameMetrics() const { return _nameMetrics; }
    const QFontMetrics& dateMetrics() const { return _dateMetrics; }
    const QFontMetrics& headingMetrics() const { return _headingMetrics; }
    const QFontMetrics& countMetrics() const { return _countMetrics; }
    /// One height for every row, headings included, so the view lays rows out without asking.
    int rowHeight() const { return _rowHeight; }

    /// A bundled icon drawn in `color`, kept for later paints.
    QPixmap icon(const char* name, const QColor& color, int size) const;

private:
    void _setFonts(const QFont& base);

    qint64 _paletteKey = -1;
    QFont _base;
    AppTheme _theme;
    QFont _nameFont;
    QFont _dateFont;
    QFont _headingFont;
    QFont _countFont;
    QFontMetrics _nameMetrics;
    QFontMetrics _dateMetrics;
    QFontMetrics _headingMetrics;
    QFontMetrics _countMetrics;
    int _rowHeight = 56;
    struct Icon {
        const char* name;
        QRgb color;
        int size;
        QPixmap pixmap;
    };
    qreal _pixelRatio = 1;
    // A handful of icons: a short list beats hashing a key on every paint.
    mutable QList<Icon> _icons;
};

}  // namespace velmora
