// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace velmora {

/// Shown while the stored session is being checked: the title bar and a spinner.
class SplashPage : public QWidget {
    Q_OBJECT

public:
    explicit SplashPage(QWidget* parent = nullptr);
};

}  // namespace velmora
