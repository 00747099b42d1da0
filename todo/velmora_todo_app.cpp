#include "todo/velmora_todo_app.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include "core/theme/theme_mode_provider.h"
#include "todo/splash_page.h"

namespace velmora {

VelmoraTodoApp::VelmoraTodoApp(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), _container(container), _pages(new QStackedLayout(this)) {
    setObjectName(QStringLiteral("velmora-todo-app"));
    setWindowTitle(QString::fromLatin1(title));
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    _pages->addWidget(new SplashPage(this));
    _themeMode = _container.listen(themeModeProvider, [this](ThemeMode) { _applyTheme(); });
    connect(&_system, &SystemAppearance::changed, this, &VelmoraTodoApp::_applyTheme);
    _applyTheme();
}

void VelmoraTodoApp::_applyTheme() {
    const ThemeMode mode = _container.read(themeModeProvider);
    const bool dark =
        mode == ThemeMode::Dark || (mode == ThemeMode::System && _system.prefersDark());
    _brightness = dark ? Brightness::Dark : Brightness::Light;
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        if (app->style()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) != 0) {
            app->setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        }
        app->setPalette(buildAppTheme(_brightness).palette());
    }
}

}  // namespace velmora
