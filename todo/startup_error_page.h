// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace velmora {

/// Shown instead of the app when the device's data cannot be opened: working on regardless
/// would lose every change at exit. Says why and offers to quit.
class StartupErrorPage : public QWidget {
    Q_OBJECT

public:
    explicit StartupErrorPage(const QString& reason, QWidget* parent = nullptr);
};

}  // namespace velmora
