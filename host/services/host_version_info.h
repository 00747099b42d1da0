// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/platform/version_info_service.h"

namespace velmora {

/// The name and version the program was started with.
class HostVersionInfo : public VersionInfoService {
public:
    QString appName() const override;
    QString version() const override;
};

}  // namespace velmora
