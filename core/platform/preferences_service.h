// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <memory>

#include "core/platform/platform_service.h"
#include "core/storage/key_value_store.h"

namespace velmora {

/// Opens the device's key-value preferences store.
class PreferencesService : public PlatformService {
public:
    static constexpr const char* channel = "velmora/shared_preferences";

    /// The store, shared by everyone who opens it; throws StorageException when it cannot open.
    virtual QCoro::Task<std::shared_ptr<KeyValueStore>> open() = 0;
};

}  // namespace velmora
