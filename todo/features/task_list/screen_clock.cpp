// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_list/screen_clock.h"

namespace velmora {

// Supplies the real clock and timers; the lambda's return type is spelled out because make_unique
// yields a pointer to the derived timer.
const Provider<ScreenClock> screenClockProvider(QStringLiteral("screenClockProvider"), [](Ref&) {
    return ScreenClock{
        [] { return QDateTime::currentDateTime(); },
        []() -> std::unique_ptr<OneShotTimer> { return std::make_unique<QtOneShotTimer>(); }};
});

}  // namespace velmora
