// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QEventLoop>

namespace velmora {

/// Runs a task to its end on the event loop, sleeping while it waits: the benchmarks' way to
/// await the engine outside a coroutine.
template <class T>
void finish(QCoro::Task<T> task) {
    QEventLoop loop;
    bool done = false;
    auto run = [&]() -> QCoro::Task<> {
        co_await std::move(task);
        done = true;
        loop.quit();
    };
    auto running = run();
    if (!done) {
        loop.exec();
    }
}

}  // namespace velmora
