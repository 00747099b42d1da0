// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/widgets/busy_button.h"

#include <QHBoxLayout>

#include "core/widgets/spinner.h"

namespace velmora {

// The label is kept in _label because setBusy() empties the button's own text and needs it again
// afterwards.
BusyButton::BusyButton(const QString& label, QWidget* parent)
    : QPushButton(label, parent), _label(label) {
    setMinimumHeight(40);
    setDefault(true);
    setProperty("filled", true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _spinner = new Spinner(18, this);
    layout->addWidget(_spinner, 0, Qt::AlignCenter);
    _spinner->hide();
}

// Disabling blocks a second click during the work. Leaving the busy state enables the button
// again, whatever had disabled it.
void BusyButton::setBusy(bool busy) {
    _busy = busy;
    setEnabled(!busy);
    setText(busy ? QString() : _label);
    _spinner->setVisible(busy);
}

}  // namespace velmora
