// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace velmora {

/// Base of the services the host registers for the application library to reach by name.
class PlatformService {
public:
    virtual ~PlatformService() = default;
};

}  // namespace velmora
