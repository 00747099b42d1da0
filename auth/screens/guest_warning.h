// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <functional>

namespace velmora {

/// What a user gives up by going on without an account, and the ways out of it.
class GuestWarning : public QWidget {
    Q_OBJECT

public:
    GuestWarning(std::function<void()> onContinue, std::function<void()> onCreateAccount,
                 std::function<void()> onLogin, QWidget* parent = nullptr);
};

}  // namespace velmora
