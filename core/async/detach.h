// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QLoggingCategory>
#include <functional>

namespace velmora {

namespace detail {
template <class T>
QCoro::Task<void> runDetached(QCoro::Task<T> task,
                              std::function<void(const std::exception&)> onError) {
    try {
        co_await std::move(task);
    } catch (const std::exception& e) {
        if (onError) {
            onError(e);
        }
    }
}
}  // namespace detail

/// Lets `task` run to its end on its own; its frame keeps the task alive, unlike `then` on a
/// temporary. Errors go to `onError`.
template <class T>
void detach(QCoro::Task<T>&& task, std::function<void(const std::exception&)> onError = {}) {
    detail::runDetached(std::move(task), std::move(onError));
}

}  // namespace velmora
