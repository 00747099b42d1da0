// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/theme/theme_mode_store.h"
#include "core/core_log.h"

namespace velmora {

// Keeps the theme choice in memory and, when a key-value store is attached, saves it there by
// name. `read` prefers the saved name and falls back to the mode in memory when there is no store,
// no entry or an exception.
QString themeModeName(ThemeMode mode) {
    switch (mode) {
        case ThemeMode::Light:
            return QStringLiteral("light");
        case ThemeMode::Dark:
            return QStringLiteral("dark");
        case ThemeMode::System:
            break;
    }
    return QStringLiteral("system");
}

// Compares with the names written by `themeModeName`, exactly and with case: "Dark" gives nothing.
// A new mode has to join this list to be readable.
std::optional<ThemeMode> themeModeFromName(const QString& name) {
    for (ThemeMode mode : {ThemeMode::System, ThemeMode::Light, ThemeMode::Dark}) {
        if (themeModeName(mode) == name) {
            return mode;
        }
    }
    return std::nullopt;
}

std::shared_ptr<ThemeModeStore> ThemeModeStore::preferences(std::shared_ptr<KeyValueStore> store) {
    auto result = std::make_shared<ThemeModeStore>();
    result->_store = std::move(store);
    return result;
}

ThemeMode ThemeModeStore::read() const {
    if (!_store) {
        return _mode;
    }
    try {
        const auto name = _store->getString(QString::fromLatin1(key));
        if (!name) {
            return _mode;
        }
        // An entry with an unknown name means System, not the mode in memory.
        return themeModeFromName(*name).value_or(ThemeMode::System);
    } catch (const std::exception& e) {
        qCWarning(lcCore) << "cannot read the theme mode:" << e.what();
        return _mode;
    }
}

void ThemeModeStore::write(ThemeMode mode) {
    _mode = mode;
    // A failed save is only logged, so the caller doesn't learn of it.
    if (_store && !_store->setString(QString::fromLatin1(key), themeModeName(mode))) {
        qCWarning(lcCore) << "cannot store the theme mode";
    }
}

}  // namespace velmora
