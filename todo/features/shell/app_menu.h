// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include "core/providers/provider_container.h"
#include "todo/features/shell/main_menu.h"

namespace velmora {

class Router;
class TodoSync;

/// The menu button at the end of a screen's bar, for the current engine: refresh and sign-out
/// go through the engine, and the settings dialog holds the engine's settings.
class AppMenu : public MainMenu {
    Q_OBJECT

public:
    AppMenu(ProviderContainer& container, Router& router, TodoSync& sync, QList<MainMenuItem> extra,
            QWidget* parent = nullptr);
};

}  // namespace velmora
