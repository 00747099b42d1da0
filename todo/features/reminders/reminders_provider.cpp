// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/reminders/reminders_provider.h"

#include "auth/session/session_providers.h"
#include "core/async/detach.h"
#include "core/platform/app_lifecycle.h"
#include "todo/features/offline/todo_sync_providers.h"
#include "todo/features/reminders/reminder_store.h"
#include "todo/features/reminders/reminders_log.h"

namespace velmora {

namespace {

// The status alone: other changes of the sign-in state leave the runner alone.
const Provider<AuthStatus> sessionStatusProvider(QStringLiteral("reminderSessionStatusProvider"),
                                                 [](Ref& ref) {
                                                     return ref.watch(authProvider).status;
                                                 });

// The device may find out later whether it can show reminders; take another look then.
void followDevice(Ref& ref, ReminderDevice& device) {
    // The callback runs long after this build, so it keeps the container rather than `ref`.
    ProviderContainer* container = &ref.container();
    const auto connection =
        QObject::connect(&device, &ReminderDevice::changed, &device,
                         [container] { container->invalidate(remindersProvider); });
    // Each build of remindersProvider connects again; without this, old connections would pile up
    // and invalidate it several times for one change.
    ref.onDispose([connection] { QObject::disconnect(connection); });
}

// A service that was not ready at start gets another chance each time the app comes back.
void retrySetUpOnResume(Ref& ref, const std::shared_ptr<ReminderDevice>& device) {
    // Used only while the device is unavailable. If the retry makes the device report a change,
    // the connection made by followDevice rebuilds the provider, which may then start a runner.
    const auto lifecycle = ref.read(appLifecycleProvider);
    const auto resumed = QObject::connect(lifecycle.get(), &AppLifecycle::resumedChanged,
                                          device.get(), [device = device.get()](bool resumed) {
                                              if (resumed) {
                                                  device->retrySetUp();
                                              }
                                          });
    ref.onDispose([resumed] { QObject::disconnect(resumed); });
}

// Creates and starts a runner and ties its end to the provider: the next rebuild or disposal stops
// it. Timing and lifecycle are read, not watched, so a change of either does not restart the
// runner.
std::shared_ptr<ReminderRunner> startRunner(Ref& ref, std::shared_ptr<TodoSync> store,
                                            std::shared_ptr<ReminderDevice> device) {
    const ReminderTiming timing = ref.read(reminderTimingProvider);
    auto runner = std::make_shared<ReminderRunner>(
        std::move(store), std::move(device), ReminderRunner::defaultSettleDelay,
        ReminderRunner::defaultCheckPeriod, timing.clock, timing.timers);
    runner->start();
    const auto lifecycle = ref.read(appLifecycleProvider);
    const auto resumed = QObject::connect(lifecycle.get(), &AppLifecycle::resumedChanged,
                                          runner.get(), [runner = runner.get()](bool resumed) {
                                              if (resumed) {
                                                  runner->refresh();
                                              }
                                          });
    // The callback shares ownership of the runner, so it is still there to be disposed. dispose()
    // is called outright because another holder of the pointer could otherwise keep it running.
    ref.onDispose([resumed, runner] {
        QObject::disconnect(resumed);
        runner->dispose();
    });
    return runner;
}

}  // namespace

const Provider<ReminderTiming> reminderTimingProvider(QStringLiteral("reminderTimingProvider"),
                                                      [](Ref&) { return ReminderTiming{}; });

// Decides anew at each change of a watched value: device, session status, switch or store. The
// order of the checks matters, as each early return leaves the later values unwatched and skips
// the cancelling at the end.
const Provider<std::shared_ptr<ReminderRunner>> remindersProvider(
    QStringLiteral("remindersProvider"), [](Ref& ref) -> std::shared_ptr<ReminderRunner> {
        const auto device = ref.watch(reminderDeviceProvider);
        // Connected before the availability check, since an unavailable device is the one whose
        // change is waited for.
        followDevice(ref, *device);
        if (!device->available()) {
            retrySetUpOnResume(ref, device);
            return nullptr;
        }
        // Returns without cancelling: until the session is known, notifications scheduled by an
        // earlier run must stay.
        if (ref.watch(sessionStatusProvider) == AuthStatus::Unknown) {
            return nullptr;
        }
        // Switch and store are both watched before they are tested, so a change of either rebuilds
        // the provider even while the other is missing.
        const bool on = ref.watch(remindersOnProvider);
        auto store = ref.watch(todoSyncProvider);
        if (on && store) {
            return startRunner(ref, std::move(store), device);
        }
        // Nothing scheduled may outlive the switch or the session.
        if (device->schedules()) {
            // A provider's build cannot wait, so the cancelling runs on its own and a failure is
            // only logged.
            detach(device->cancelAll(), [](const std::exception& e) {
                qCWarning(lcReminders).noquote()
                    << QStringLiteral("Could not cancel reminders: ") + QString::fromUtf8(e.what());
            });
        }
        return nullptr;
    });

}  // namespace velmora
