// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>

namespace velmora {

class Spinner;

/// A filled button that shows a small spinner instead of its label while busy.
class BusyButton : public QPushButton {
    Q_OBJECT

public:
    explicit BusyButton(const QString& label, QWidget* parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return _busy; }

private:
    QString _label;
    Spinner* _spinner;
    bool _busy = false;
};

}  // namespace velmora
