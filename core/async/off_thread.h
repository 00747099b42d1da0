// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroFuture>
#include <QCoroTask>
#include <QtConcurrent>
#include <exception>
#include <variant>

namespace velmora {

/// Runs `work` on a worker thread and gives its result, or rethrows what it threw, back on the
/// awaiting thread. `work` must not touch objects of the UI thread.
template <class T, class F>
QCoro::Task<T> offThread(F work) {
    using Outcome = std::variant<T, std::exception_ptr>;
    QFuture<Outcome> future = QtConcurrent::run([work = std::move(work)]() -> Outcome {
        try {
            return work();
        } catch (...) {
            return std::current_exception();
        }
    });
    Outcome outcome = co_await future;
    if (auto* error = std::get_if<std::exception_ptr>(&outcome)) {
        std::rethrow_exception(*error);
    }
    co_return std::get<T>(std::move(outcome));
}

}  // namespace velmora
