// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

namespace velmora {

/// An invisible one-pixel field that holds the keyboard focus just before a naming dialog
/// opens, so the first keys typed are not lost while the dialog's field takes over.
class KeyboardPrimerField : public QLineEdit {
    Q_OBJECT

public:
    explicit KeyboardPrimerField(QWidget* parent = nullptr);
};

}  // namespace velmora
