// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "core/providers/notifier_provider.h"
#include "core/providers/provider.h"
#include "core/storage/key_value_store.h"

namespace velmora {

/// Whether this device shows the daily reminder: a per-device switch, not a synced preference.
/// Kept in memory and, when backed, in the device's key-value preferences.
class ReminderStore {
public:
    static constexpr const char* key = "velmora.todo.reminders";

    /// In memory only, off.
    ReminderStore() = default;
    /// Over the device's preferences; off until turned on.
    static std::shared_ptr<ReminderStore> preferences(std::shared_ptr<KeyValueStore> backing);

    /// The stored switch; the in-memory value when nothing usable is stored.
    bool read() const;
    /// Keeps `on` in memory and writes it to the preferences; a failed write is only logged.
    void write(bool on);

private:
    std::shared_ptr<KeyValueStore> _backing;
    bool _fallback = false;
};

/// The reminders switch of this device.
class RemindersOn : public Notifier<bool> {
public:
    bool build() override;
    void choose(bool on);
};

extern const Provider<std::shared_ptr<ReminderStore>> reminderStoreProvider;
extern const NotifierProvider<RemindersOn> remindersOnProvider;

}  // namespace velmora
