// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "core/async/one_shot_timer.h"

namespace velmora {

/// When the sync engine's next run starts on its own: a one-shot timer whose pause is the
/// interval after a run that brought changes or a local edit, and grows by half after each run
/// that brought nothing, up to `longestDelay`. No timer runs in the background, for an engine
/// without runs of its own (`timed` false) or once closed.
class RunScheduler {
public:
    /// The current local time.
    using Clock = std::function<QDateTime()>;

    /// The longest pause between runs that bring nothing.
    static constexpr std::chrono::microseconds longestDelay{3'600'000'000};

    /// `run` asks for a run; the timer calls it, and so does coming back to the foreground
    /// after a long absence.
    RunScheduler(std::chrono::microseconds interval, bool timed,
                 std::unique_ptr<OneShotTimer> timer, Clock clock, std::function<void()> run);

    /// The pause before the next scheduled run.
    std::chrono::microseconds delay() const { return _delay; }
    /// When the last run ended.
    std::optional<QDateTime> lastRun() const { return _lastRun; }

    /// A local edit: the next pause is the interval again.
    void resetDelay();
    /// A run ended now; `ok` when it brought changes. Schedules the next one.
    void scheduleAfterSync(bool ok);
    /// The application went to the foreground (true) or elsewhere (false); `running` when a
    /// run is in progress, which schedules the next one itself when it ends.
    void setActive(bool active, bool running);
    /// Stops the timer for good.
    void close();

private:
    void _schedule(std::chrono::microseconds duration);

    std::chrono::microseconds _interval;
    bool _timed;
    std::unique_ptr<OneShotTimer> _timer;
    Clock _clock;
    std::function<void()> _run;
    std::chrono::microseconds _delay;
    bool _active = true;
    bool _closed = false;
    std::optional<QDateTime> _lastRun;
};

}  // namespace velmora
