// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "core/platform/preferences_service.h"

namespace velmora {

/// The device preferences as one SQLite database, opened once and shared.
class SqlitePreferencesService : public PreferencesService {
public:
    explicit SqlitePreferencesService(QString path);
    QCoro::Task<std::shared_ptr<KeyValueStore>> open() override;

private:
    QString _path;
    std::shared_ptr<KeyValueStore> _store;
};

}  // namespace velmora
