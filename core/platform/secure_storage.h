// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

#include "core/platform/platform_service.h"

namespace velmora {

/// One secret value per key in the device's secure storage.
class SecureStorage : public PlatformService {
public:
    static constexpr const char* channel = "velmora/secure_storage";

    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<void> write(QString key, QString value) = 0;
    virtual QCoro::Task<void> remove(QString key) = 0;
    /// Whether values outlive the program; false where the storage had to fall back to memory.
    virtual bool persistent() const { return true; }
};

}  // namespace velmora
