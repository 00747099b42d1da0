// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStackedLayout>
#include <QWidget>

#include "core/providers/provider_container.h"
#include "core/router/router.h"
#include "core/theme/app_theme.h"
#include "core/theme/system_appearance.h"
#include "core/theme/theme_mode_store.h"

namespace velmora {

/// The root view: applies the theme the user chose and shows the current page.
class VelmoraTodoApp : public QWidget {
    Q_OBJECT

public:
    explicit VelmoraTodoApp(ProviderContainer& container, QWidget* parent = nullptr);

    /// The theme in force: light or dark after resolving "system".
    Brightness brightness() const { return _brightness; }

private:
    void _applyTheme();

    ProviderContainer& _container;
    SystemAppearance _system;
    QStackedLayout* _pages;
    ProviderSubscription _themeMode;
    std::shared_ptr<Router> _router;
    Brightness _brightness = Brightness::Light;
};

}  // namespace velmora
