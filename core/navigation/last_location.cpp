// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/navigation/last_location.h"
#include "core/core_log.h"

namespace velmora {

namespace {
// Keeps one path per user key in memory and, when a store was given, also in that store under
// "last_location." plus the user key. Writing fills memory before it tries the store. Reading asks
// the store first and turns to memory when the store has no entry or throws.
QString keyOf(const QString& userKey) {
    return QString::fromLatin1(LastLocation::keyPrefix) + userKey;
}
}  // namespace

std::shared_ptr<LastLocation> LastLocation::preferences(std::shared_ptr<KeyValueStore> store) {
    auto result = std::make_shared<LastLocation>();
    result->_store = std::move(store);
    return result;
}

std::optional<QString> LastLocation::read(const QString& userKey) const {
    const auto memory = [&]() -> std::optional<QString> {
        const auto it = _paths.constFind(userKey);
        return it == _paths.constEnd() ? std::nullopt : std::optional(*it);
    };
    if (!_store) {
        return memory();
    }
    try {
        if (auto stored = _store->getString(keyOf(userKey))) {
            return stored;
        }
    } catch (const std::exception& e) {
        // The exception ends here, so a failing read falls through to the memory lookup below.
        qCWarning(lcCore) << "cannot read the last place:" << e.what();
    }
    return memory();
}

void LastLocation::write(const QString& userKey, const QString& path) {
    _paths.insert(userKey, path);
    // Without a store the condition stops early, and the path lasts only as long as this object.
    if (_store && !_store->setString(keyOf(userKey), path)) {
        qCWarning(lcCore) << "cannot store the last place";
    }
}

}  // namespace velmora
