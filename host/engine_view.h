// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "core/widgets/app_engine.h"

namespace velmora {

/// The host's view of the application library: it holds the registered services and shows
/// whatever root view the library presents.
class EngineView : public QWidget, public AppEngine {
    Q_OBJECT

public:
    explicit EngineView(QWidget* parent = nullptr);

    const PlatformRegistry& registry() const override { return _registry; }
    PlatformRegistry& registry() { return _registry; }
    void present(std::unique_ptr<QWidget> root) override;
    QWidget* rootView() const { return _root; }

    /// Runs the application library's entry point once the event loop turns.
    void start();

private:
    PlatformRegistry _registry;
    QWidget* _root = nullptr;
};

}  // namespace velmora
