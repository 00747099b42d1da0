// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QLoggingCategory>
#include <functional>

#include "core/base/errors.h"
#include "core/core_log.h"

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
        } else {
            qCWarning(lcCore).noquote()
                << "A task left to run on its own failed:" << userMessage(e);
        }
    }
}
}  // namespace detail

/// Lets `task` run to its end on its own; its frame keeps the task alive, unlike `then` on a
/// temporary. Errors go to `onError`; without one they are logged, never lost in silence.
template <class T>
void detach(QCoro::Task<T>&& task, std::function<void(const std::exception&)> onError = {}) {
    detail::runDetached(std::move(task), std::move(onError));
}

}  // namespace velmora
