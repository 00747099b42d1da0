// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <memory>
#include <optional>

#include "core/storage/key_value_store.h"

namespace velmora {

/// The last list page each user visited, so the next start opens there.
class LastLocation {
public:
    static constexpr const char* keyPrefix = "last_location.";

    LastLocation() = default;
    static std::shared_ptr<LastLocation> preferences(std::shared_ptr<KeyValueStore> store);

    std::optional<QString> read(const QString& userKey) const;
    void write(const QString& userKey, const QString& path);

private:
    std::shared_ptr<KeyValueStore> _store;
    QHash<QString, QString> _paths;
};

}  // namespace velmora
