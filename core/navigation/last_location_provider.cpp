// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/navigation/last_location_provider.h"

namespace velmora {

// Builds a LastLocation without a store, so paths stay in memory unless an override supplies
// another.
const Provider<std::shared_ptr<LastLocation>> lastLocationProvider(
    QStringLiteral("lastLocationProvider"), [](Ref&) { return std::make_shared<LastLocation>(); });

}  // namespace velmora
