// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/widgets/keyboard_primer_field.h"

namespace velmora {

// Sets up a line edit that can take the focus while staying unseen: one pixel square, frameless,
// with a one-pixel font and transparent text and background.
KeyboardPrimerField::KeyboardPrimerField(QWidget* parent) : QLineEdit(parent) {
    setObjectName(QStringLiteral("keyboard-primer"));
    setFixedSize(1, 1);
    setFrame(false);
    QFont tiny = font();
    tiny.setPixelSize(1);
    setFont(tiny);
    setStyleSheet(QStringLiteral("background: transparent; color: transparent; border: none;"));
    setAccessibleName(QString());
    setFocusPolicy(Qt::StrongFocus);
}

}  // namespace velmora
