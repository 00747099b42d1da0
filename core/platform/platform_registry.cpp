// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/platform_registry.h"

namespace velmora {

// Stores services by channel and lists each channel once: registering a, b, then a again leaves b,
// a.
void PlatformRegistry::registerService(const QString& channel,
                                       std::shared_ptr<PlatformService> service) {
    _order.removeAll(channel);
    _order.append(channel);
    _services[channel] = std::move(service);
}

}  // namespace velmora
