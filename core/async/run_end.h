// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFuture>
#include <QPromise>
#include <memory>
#include <type_traits>
#include <utility>

namespace velmora {

/// The end of a piece of work that others wait for through `future()`. Started at once; copies
/// share one end, so the work and, say, a time limit can each finish it: the first one counts.
template <class T = void>
class RunEnd {
public:
    RunEnd() : _promise(std::make_shared<QPromise<T>>()) { _promise->start(); }

    QFuture<T> future() const { return _promise->future(); }

    void finish() const requires std::is_void_v<T> { _promise->finish(); }

    /// Settles the future with `value`; a later call keeps the first value.
    template <class Value>
    requires(!std::is_void_v<T>) void finish(Value&& value) const {
        if (!_promise->future().isFinished()) {
            _promise->addResult(std::forward<Value>(value));
            _promise->finish();
        }
    }

private:
    std::shared_ptr<QPromise<T>> _promise;
};

}  // namespace velmora
