// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/storage/preferences_store_provider.h"

#include "core/storage/memory_key_value_store.h"

namespace velmora {

// Supplies a new, empty in-memory store by default, typed as the interface so that another
// implementation can take its place.
const Provider<std::shared_ptr<KeyValueStore>> preferencesStoreProvider(
    QStringLiteral("preferencesStoreProvider"),
    [](Ref&) -> std::shared_ptr<KeyValueStore> { return std::make_shared<MemoryKeyValueStore>(); });

}  // namespace velmora
