// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <exception>
#include <variant>

#include "core/base/errors.h"

namespace velmora {

/// The state of an asynchronous provider: still loading, a value, or the error it failed with.
template <class T>
class AsyncValue {
public:
    // Holds one of three states in a variant: a monostate for loading, a T, or an exception
    // pointer. The factories pick the state by the type they hand to the private constructor, and
    // the readers test for that type.
    static AsyncValue loading() { return AsyncValue(std::monostate{}); }
    static AsyncValue data(T value) { return AsyncValue(std::move(value)); }
    static AsyncValue error(std::exception_ptr error) { return AsyncValue(std::move(error)); }

    bool isLoading() const { return std::holds_alternative<std::monostate>(_state); }
    bool hasValue() const { return std::holds_alternative<T>(_state); }
    bool hasError() const { return std::holds_alternative<std::exception_ptr>(_state); }

    // Throws StateError after a failure as well as while loading; the failure itself is available
    // only through error().
    const T& value() const {
        if (!hasValue()) {
            throw StateError(QStringLiteral("The asynchronous value is not ready"));
        }
        return std::get<T>(_state);
    }

    std::exception_ptr error() const {
        return hasError() ? std::get<std::exception_ptr>(_state) : nullptr;
    }

private:
    template <class V>
    explicit AsyncValue(V state) : _state(std::move(state)) {}

    // Lookup by type needs T to occur once here, so T cannot be std::monostate or
    // std::exception_ptr.
    std::variant<std::monostate, T, std::exception_ptr> _state;
};

}  // namespace velmora
