// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "core/async/one_shot_timer.h"

namespace velmora::testing {

/// A timer that fires only when the test says so, and remembers what it was asked for.
class ManualTimer : public OneShotTimer {
public:
    struct State {
        std::optional<std::chrono::microseconds> pending;
        std::function<void()> onFire;
        QList<std::chrono::microseconds> started;
    };

    explicit ManualTimer(std::shared_ptr<State> state) : _state(std::move(state)) {}
    void start(std::chrono::microseconds delay, std::function<void()> onFire) override {
        _state->pending = delay;
        _state->onFire = std::move(onFire);
        _state->started.append(delay);
    }
    void stop() override {
        _state->pending.reset();
        _state->onFire = nullptr;
    }
    bool isActive() const override { return _state->pending.has_value(); }

    /// Fires the pending timer, as the event loop would once its time has come.
    static void fire(State& state) {
        ASSERT_TRUE(state.pending) << "no timer is running";
        state.pending.reset();
        auto onFire = std::move(state.onFire);
        onFire();
    }

private:
    std::shared_ptr<State> _state;
};

}  // namespace velmora::testing
