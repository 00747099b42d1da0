// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_list/row_style.h"

#include <QWidget>
#include <algorithm>

#include "core/widgets/icons.h"

namespace velmora {

namespace {

// Derives the fonts, metrics, row height and icons that painted rows share from a widget's font,
// palette and pixel ratio. The view's state comes in through update, which rebuilds only what
// changed, so it has to run before painting for the getters and icon to match the widget. Here a
// base font sized in pixels reports no point size, so the extra points are converted at 4/3 pixels
// each and cut to whole pixels: 2 points add 2 pixels, and -0.5 adds none.
QFont sized(const QFont& base, double extraPoints, QFont::Weight weight = QFont::Normal) {
    QFont font = base;
    if (base.pointSizeF() > 0) {
        font.setPointSizeF(base.pointSizeF() + extraPoints);
    } else {
        font.setPixelSize(std::max(8, base.pixelSize() + int(extraPoints * 4 / 3)));
    }
    font.setWeight(weight);
    return font;
}

}  // namespace

RowStyle::RowStyle()
    : _theme(buildAppTheme()),
      _nameMetrics(QFont()),
      _dateMetrics(QFont()),
      _headingMetrics(QFont()),
      _countMetrics(QFont()) {
    _setFonts(QFont());
}

void RowStyle::update(const QWidget& widget) {
    const qint64 key = widget.palette().cacheKey();
    if (key != _paletteKey || widget.devicePixelRatioF() != _pixelRatio) {
        _paletteKey = key;
        _pixelRatio = widget.devicePixelRatioF();
        _theme = themeOf(widget.palette());
        // The kept pixmaps were rendered for the old pixel ratio and in the old palette's colours.
        _icons.clear();
    }
    if (widget.font() != _base) {
        _setFonts(widget.font());
    }
}

void RowStyle::_setFonts(const QFont& base) {
    _base = base;
    _nameFont = sized(base, 2);
    _dateFont = sized(base, -0.5);
    _headingFont = sized(base, 1, QFont::DemiBold);
    _countFont = sized(base, 0.5);
    _nameMetrics = QFontMetrics(_nameFont);
    _dateMetrics = QFontMetrics(_dateFont);
    _headingMetrics = QFontMetrics(_headingFont);
    _countMetrics = QFontMetrics(_countFont);
    // The 2 is the space layoutTaskRow leaves between the lines, and 16 is spare height around
    // them. Line heights of 25 and 16 give 59, which beats the minimum of 56; a change to that
    // space belongs in both places.
    const int twoLines = _nameMetrics.height() + _dateMetrics.height() + 2 + 16;
    _rowHeight = std::max({56, twoLines, kHeadingBand + kHeadingGap});
}

QPixmap RowStyle::icon(const char* name, const QColor& color, int size) const {
    const QRgb rgba = color.rgba();
    for (const Icon& icon : _icons) {
        // The name is compared as a pointer, not as text, so callers should pass string literals,
        // whose address stays the same and is not reused.
        if (icon.name == name && icon.color == rgba && icon.size == size) {
            return icon.pixmap;
        }
    }
    _icons.append(
        {name, rgba, size,
         themedIcon(QLatin1String(name), color, size).pixmap(QSize(size, size), _pixelRatio)});
    return _icons.last().pixmap;
}

}  // namespace velmora
