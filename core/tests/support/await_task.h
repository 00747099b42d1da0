// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <QCoroTask>
#include <exception>
#include <optional>
#include <type_traits>

#include "core/tests/support/event_loop.h"

namespace velmora {

/// Runs a task to its end on the event loop and gives its result, or throws what it threw, so a
/// test can use EXPECT_THROW. (QCoro::waitFor hangs on a task that throws or has already finished.)
template <class T>
T awaitTask(QCoro::Task<T> task, int timeoutMs = 20000) {
    constexpr bool hasValue = !std::is_void_v<T>;
    std::optional<std::conditional_t<hasValue, T, bool>> value;
    std::exception_ptr error;
    bool done = false;
    auto run = [&]() -> QCoro::Task<> {
        try {
            if constexpr (hasValue) {
                value.emplace(co_await std::move(task));
            } else {
                co_await std::move(task);
            }
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
    };
    auto running = run();
    if (!waitUntil([&] { return done; }, timeoutMs)) {
        ADD_FAILURE() << "the task did not finish within " << timeoutMs << " ms";
        std::terminate();
    }
    if (error) {
        std::rethrow_exception(error);
    }
    if constexpr (hasValue) {
        return std::move(*value);
    }
}

}  // namespace velmora
