// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/widgets/dialog_heading.h"

namespace velmora {

QLabel* dialogHeading(const QString& title, QWidget* parent) {
    auto* label = new QLabel(title, parent);
    label->setObjectName(QStringLiteral("dialog-title"));
    // Markup characters in a title appear as typed instead of being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAccessibleName(title);
    QFont font = label->font();
    // Scales the inherited size: 10 points become 14.
    font.setPointSizeF(font.pointSizeF() * 1.4);
    label->setFont(font);
    return label;
}

}  // namespace velmora
