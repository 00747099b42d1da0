// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "core/platform/platform_service.h"

namespace velmora {

/// The installed program's version as the host knows it.
class VersionInfoService : public PlatformService {
public:
    static constexpr const char* channel = "velmora/package_info";

    virtual QString appName() const = 0;
    virtual QString version() const = 0;
};

}  // namespace velmora
