// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/platform/app_lifecycle.h"

namespace velmora {

/// The application going to the background and back, as the test says.
class SwitchedLifecycle : public AppLifecycle {
    Q_OBJECT

public:
    bool resumed() const override { return _resumed; }
    void become(bool resumed) {
        _resumed = resumed;
        emit resumedChanged(resumed);
    }

private:
    bool _resumed = true;
};

}  // namespace velmora
