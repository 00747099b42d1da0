// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTimer>
#include <chrono>
#include <functional>

namespace velmora {

/// A timer that fires once. An interface so that code with pauses can be tested without waiting.
class OneShotTimer {
public:
    virtual ~OneShotTimer() = default;
    /// Fires `onFire` once after `delay`; a running timer is restarted.
    virtual void start(std::chrono::microseconds delay, std::function<void()> onFire) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

/// The event loop's timer; rounds the delay up to whole milliseconds.
class QtOneShotTimer : public OneShotTimer {
public:
    QtOneShotTimer();
    void start(std::chrono::microseconds delay, std::function<void()> onFire) override;
    void stop() override;
    bool isActive() const override;

private:
    QTimer _timer;
    std::function<void()> _onFire;
};

}  // namespace velmora
