// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/reminders/reminder_store.h"
#include "todo/features/reminders/reminders_log.h"

namespace velmora {

// With a null `backing` the store works in memory only.
std::shared_ptr<ReminderStore> ReminderStore::preferences(std::shared_ptr<KeyValueStore> backing) {
    auto store = std::make_shared<ReminderStore>();
    store->_backing = std::move(backing);
    return store;
}

// A stored value wins over the one in memory. An error while reading is logged and treated like a
// missing value, so callers need not catch it.
bool ReminderStore::read() const {
    if (_backing) {
        try {
            if (const auto on = _backing->getBool(QString::fromLatin1(key))) {
                return *on;
            }
        } catch (const std::exception& e) {
            qCWarning(lcReminders) << "cannot read the reminders switch:" << e.what();
        }
    }
    return _fallback;
}

void ReminderStore::write(bool on) {
    // Set before the preferences are tried, so the choice is still there for read() when they hold
    // no value.
    _fallback = on;
    if (_backing && !_backing->setBool(QString::fromLatin1(key), on)) {
        qCWarning(lcReminders) << "cannot store the reminders switch";
    }
}

bool RemindersOn::build() {
    return ref().read(reminderStoreProvider)->read();
}

void RemindersOn::choose(bool on) {
    // The state changes first and does not depend on whether the write succeeds.
    setState(on);
    ref().read(reminderStoreProvider)->write(on);
}

// This default has no backing, so its switch starts off and is forgotten with the store.
const Provider<std::shared_ptr<ReminderStore>> reminderStoreProvider(
    QStringLiteral("reminderStoreProvider"),
    [](Ref&) { return std::make_shared<ReminderStore>(); });

const NotifierProvider<RemindersOn> remindersOnProvider(QStringLiteral("remindersOnProvider"));

}  // namespace velmora
