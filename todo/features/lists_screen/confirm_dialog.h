// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QString>

class QWidget;

namespace velmora {

/// A question with two answers, and how its controls are keyed.
struct ConfirmOptions {
    QString title;
    QString text;
    QString cancelLabel;
    QString confirmLabel;
    QString confirmKey;
    /// The confirming answer destroys something: drawn in the error colour.
    bool destructive = false;
};

/// Asks window-modally (no nested event loop); true only when the confirming button was
/// pressed. Escape and closing the dialog answer no. Title and text are plain text.
QCoro::Task<bool> confirm(QWidget* parent, ConfirmOptions options);

}  // namespace velmora
