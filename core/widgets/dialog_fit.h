// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QDialog;

namespace velmora {

/// Sizes `dialog` to its content within its parent's window: `preferredWidth` wide, or the
/// window's width when that is narrower, and as tall as its content, up to the window's height
/// (scroll areas inside then scroll). It refits while open whenever its content changes size,
/// so that a message shown or rows loaded stay in view.
void fitDialogToContent(QDialog* dialog, int preferredWidth);

}  // namespace velmora
