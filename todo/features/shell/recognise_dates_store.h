// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "core/providers/notifier_provider.h"
#include "core/providers/provider.h"
#include "core/storage/key_value_store.h"

namespace velmora {

/// Whether the task editor reads dates and repeats typed into a new task's name: a setting of
/// this device, kept in memory and, when backed, in the device's key-value preferences.
class RecogniseDatesStore {
public:
    static constexpr const char* key = "velmora.todo.recognise_dates";

    /// In memory only, on.
    RecogniseDatesStore() = default;
    /// Over the device's preferences; on until turned off.
    static std::shared_ptr<RecogniseDatesStore> preferences(std::shared_ptr<KeyValueStore> backing);

    /// The stored switch; the in-memory value when nothing usable is stored.
    bool read() const;
    /// Keeps `on` in memory and writes it to the preferences; a failed write is only logged.
    void write(bool on);

private:
    std::shared_ptr<KeyValueStore> _backing;
    bool _fallback = true;
};

/// The "Recognise dates in task names" switch of this device.
class RecogniseDates : public Notifier<bool> {
public:
    bool build() override;
    void choose(bool on);
};

extern const Provider<std::shared_ptr<RecogniseDatesStore>> recogniseDatesStoreProvider;
extern const NotifierProvider<RecogniseDates> recogniseDatesProvider;

}  // namespace velmora
