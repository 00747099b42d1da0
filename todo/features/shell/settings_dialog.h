// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <functional>

#include "core/providers/provider_container.h"
#include "core/theme/theme_mode_store.h"

class QButtonGroup;

namespace velmora {

/// The settings dialog: the colour choice (light, dark or the desktop's), then the app's own
/// settings view. Every choice takes effect at once.
class SettingsDialog : public QDialog {
    Q_OBJECT

public:
    SettingsDialog(ProviderContainer& container, const std::function<QWidget*(QWidget*)>& settings,
                   QWidget* parent = nullptr);

private:
    void _show(ThemeMode mode);

    QButtonGroup* _modes;
    ProviderSubscription _modeChanges;
};

}  // namespace velmora
