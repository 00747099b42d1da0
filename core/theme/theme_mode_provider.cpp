// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/theme/theme_mode_provider.h"

namespace velmora {

// Provides the theme choice as state with a store behind it: the controller starts from what the
// store reads, and `choose` updates the state before writing. The store made here has no backing,
// so it keeps the choice in memory only.
const Provider<std::shared_ptr<ThemeModeStore>> themeModeStoreProvider(
    QStringLiteral("themeModeStoreProvider"),
    [](Ref&) { return std::make_shared<ThemeModeStore>(); });

const NotifierProvider<ThemeModeController> themeModeProvider(QStringLiteral("themeModeProvider"));

ThemeMode ThemeModeController::build() {
    return ref().read(themeModeStoreProvider)->read();
}

void ThemeModeController::choose(ThemeMode mode) {
    setState(mode);
    ref().read(themeModeStoreProvider)->write(mode);
}

}  // namespace velmora
