// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "core/storage/key_value_store.h"

namespace velmora {

enum class ThemeMode { System, Light, Dark };

QString themeModeName(ThemeMode mode);
/// The mode named `name`; nothing when no mode has that name.
std::optional<ThemeMode> themeModeFromName(const QString& name);

/// The user's theme choice on this device, kept in memory and, when backed, in the preferences.
class ThemeModeStore {
public:
    static constexpr const char* key = "theme_mode";

    ThemeModeStore() = default;
    static std::shared_ptr<ThemeModeStore> preferences(std::shared_ptr<KeyValueStore> store);

    ThemeMode read() const;
    void write(ThemeMode mode);

private:
    std::shared_ptr<KeyValueStore> _store;
    ThemeMode _mode = ThemeMode::System;
};

}  // namespace velmora
