// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "core/providers/notifier_provider.h"
#include "core/providers/provider.h"
#include "core/theme/theme_mode_store.h"

namespace velmora {

/// Follows the user's theme choice and keeps it in the store.
class ThemeModeController : public Notifier<ThemeMode> {
public:
    ThemeMode build() override;
    void choose(ThemeMode mode);
};

extern const Provider<std::shared_ptr<ThemeModeStore>> themeModeStoreProvider;
extern const NotifierProvider<ThemeModeController> themeModeProvider;

}  // namespace velmora
