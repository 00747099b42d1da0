// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <memory>

#include "core/platform/platform_registry.h"

namespace velmora {

/// What the host offers the application library: its registered services and a place for
/// the root view.
class AppEngine {
public:
    virtual ~AppEngine() = default;
    virtual const PlatformRegistry& registry() const = 0;
    /// Takes the root view and shows it in the host's window.
    virtual void present(std::unique_ptr<QWidget> root) = 0;
};

}  // namespace velmora
