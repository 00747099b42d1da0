// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include "core/providers/async_value.h"
#include "core/providers/provider_container.h"

class QLabel;

namespace velmora {

/// The about dialog: the logo and the version of the build, which can be selected and copied.
class AboutDialog : public QDialog {
    Q_OBJECT

public:
    AboutDialog(ProviderContainer& container, const QString& appName, QWidget* parent = nullptr);

    /// "Loading…", "Version " and the version, or the message when it could not be read.
    static QString versionText(const AsyncValue<QString>& version);

private:
    QLabel* _version;
    ProviderSubscription _versionChanges;
};

}  // namespace velmora
