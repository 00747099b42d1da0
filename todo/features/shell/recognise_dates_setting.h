// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "core/providers/provider_container.h"

namespace velmora {

class ToggleSwitch;

/// The settings row of this device's "Recognise dates in task names" switch.
class RecogniseDatesSetting : public QWidget {
    Q_OBJECT

public:
    explicit RecogniseDatesSetting(ProviderContainer& container, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _flip();

    ProviderContainer& _container;
    ToggleSwitch* _switch;
    ProviderSubscription _changes;
};

}  // namespace velmora
