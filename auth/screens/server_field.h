// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <optional>

#include "core/providers/provider_container.h"

class QPushButton;

namespace velmora {

class FormField;

/// "Use another server" on the sign-in screens: a text button that opens the field "Server
/// address", filled with the address in force and checked as it is typed.
class ServerField : public QWidget {
    Q_OBJECT

public:
    explicit ServerField(ProviderContainer& container, QWidget* parent = nullptr);

    bool isOpen() const;
    /// Runs the field's check; true when the field is closed or its address is usable.
    bool validate();
    /// The checked address typed, when it is not the one in force.
    std::optional<QString> changedAddress() const;

private:
    void _open();

    ProviderContainer& _container;
    QPushButton* _toggle;
    FormField* _field;
};

}  // namespace velmora
