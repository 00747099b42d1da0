// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/shell/recognise_dates_store.h"

#include "todo/features/shell/shell_log.h"

namespace velmora {

// Keeps an on/off setting in memory, optionally over a key-value store, and publishes it through a
// notifier. RecogniseDates takes its first state from the store, and choose updates that state and
// then writes it back. The default provider creates a store without a backing, so its choice lasts
// only as long as that store.
std::shared_ptr<RecogniseDatesStore> RecogniseDatesStore::preferences(
    std::shared_ptr<KeyValueStore> backing) {
    auto store = std::make_shared<RecogniseDatesStore>();
    store->_backing = std::move(backing);
    return store;
}

bool RecogniseDatesStore::read() const {
    if (_backing) {
        try {
            // Tests whether a value is present, so a stored false is returned as false.
            if (const auto on = _backing->getBool(QString::fromLatin1(key))) {
                return *on;
            }
        } catch (const std::exception& e) {
            qCWarning(lcShell) << "cannot read the recognise-dates switch:" << e.what();
        }
    }
    return _fallback;
}

void RecogniseDatesStore::write(bool on) {
    // Set whether or not a backing exists, so read has the latest choice to fall back on.
    _fallback = on;
    if (_backing && !_backing->setBool(QString::fromLatin1(key), on)) {
        qCWarning(lcShell) << "cannot store the recognise-dates switch";
    }
}

bool RecogniseDates::build() {
    return ref().read(recogniseDatesStoreProvider)->read();
}

void RecogniseDates::choose(bool on) {
    setState(on);
    ref().read(recogniseDatesStoreProvider)->write(on);
}

const Provider<std::shared_ptr<RecogniseDatesStore>> recogniseDatesStoreProvider(
    QStringLiteral("recogniseDatesStoreProvider"),
    [](Ref&) { return std::make_shared<RecogniseDatesStore>(); });

const NotifierProvider<RecogniseDates> recogniseDatesProvider(
    QStringLiteral("recogniseDatesProvider"));

}  // namespace velmora
