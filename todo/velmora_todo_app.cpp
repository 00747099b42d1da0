// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/velmora_todo_app.h"

#include <QApplication>

#include "core/app_name.h"
#include "core/router/router_view.h"
#include "core/theme/app_style.h"
#include "core/theme/app_style_sheet.h"
#include "core/theme/theme_mode_provider.h"
#include "todo/app_router.h"
#include "todo/features/reminders/reminders_provider.h"

namespace velmora {

// Wires the root widget to the provider container: it shows the router's pages in a stacked layout
// and restyles the whole application for light or dark. The stored theme mode and the system
// appearance both lead to one method, which works out the brightness afresh each time.
VelmoraTodoApp::VelmoraTodoApp(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), _container(container), _pages(new QStackedLayout(this)) {
    setObjectName(QStringLiteral("velmora-todo-app"));
    setWindowTitle(appName());
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    _router = _container.read(routerProvider);
    _pages->addWidget(new RouterView(*_router, this));
    // Built for the life of the app: the reminder runner follows the session, switch and store.
    _container.read(remindersProvider);
    // The callback ignores the mode it is handed, because _applyTheme reads the current one from
    // the container.
    _themeMode = _container.listen(themeModeProvider, [this](ThemeMode) { _applyTheme(); });
    connect(&_system, &SystemAppearance::changed, this, &VelmoraTodoApp::_applyTheme);
    _applyTheme();
}

void VelmoraTodoApp::_applyTheme() {
    const ThemeMode mode = _container.read(themeModeProvider);
    // The system preference counts only in System mode: Light stays light even when prefersDark()
    // is true.
    const bool dark =
        mode == ThemeMode::Dark || (mode == ThemeMode::System && _system.prefersDark());
    _brightness = dark ? Brightness::Dark : Brightness::Light;
    // Without a QApplication the cast gives null, and only _brightness is updated.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        if (!qobject_cast<AppStyle*>(app->style())) {
            app->setStyle(new AppStyle());
        }
        const AppTheme theme = buildAppTheme(_brightness);
        app->setPalette(theme.palette());
        app->setStyleSheet(appStyleSheet(theme));
    }
}

}  // namespace velmora
