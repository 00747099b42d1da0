// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>

#include "core/async/lifetime.h"
#include "core/providers/async_value.h"
#include "core/providers/provider_container.h"

namespace velmora {

namespace detail {

// Runs a coroutine for a provider and publishes its progress as an AsyncValue. A build sets the
// loading state and starts the task; _complete awaits it, stores the value or the exception and
// tells watchers and listeners. A watch taken from _lifetime ties the outcome to the build that
// started it.
template <class T>
class FutureNode : public Node {
public:
    using Builder = std::function<QCoro::Task<T>(Ref&)>;
    FutureNode(ProviderContainer& container, QString name, Builder builder)
        : Node(container, std::move(name)), _builder(std::move(builder)) {}

    const AsyncValue<T>& value() const { return _value; }

protected:
    void build(Ref& ref) override {
        _value = AsyncValue<T>::loading();
        // Renewing must come before watch(), so that the new task gets a watch of this build and
        // those of earlier builds lapse.
        _lifetime.renew();
        _complete(_builder(ref), _lifetime.watch());
    }

    void clearValue() override {
        // Makes a task that is still running drop its result instead of filling a disposed node.
        _lifetime.renew();
        _value = AsyncValue<T>::loading();
    }

private:
    // The result lands only while this build is still the current one.
    QCoro::Task<> _complete(QCoro::Task<T> task, Lifetime::Watch current) {
        // The outcome waits in a local, so no member is touched before the watch has been checked.
        AsyncValue<T> result = AsyncValue<T>::loading();
        try {
            result = AsyncValue<T>::data(co_await std::move(task));
        } catch (...) {
            result = AsyncValue<T>::error(std::current_exception());
        }
        if (!current) {
            co_return;
        }
        _value = std::move(result);
        // A task that finishes without suspending gets here inside build(), before the node counts
        // as built; its value is stored and nobody needs telling.
        if (isBuilt()) {
            notifyChanged();
        }
    }

    Builder _builder;
    AsyncValue<T> _value = AsyncValue<T>::loading();
    Lifetime _lifetime;
};

}  // namespace detail

/// A provider whose value arrives later: loading first, then a value or an error.
template <class T>
class FutureProvider : public ProviderBase {
public:
    using Value = AsyncValue<T>;
    using Builder = std::function<QCoro::Task<T>(Ref&)>;

    FutureProvider(QString name, Builder builder)
        : ProviderBase(std::move(name)), _builder(std::move(builder)) {}

    std::unique_ptr<detail::Node> createNode(ProviderContainer& container) const override {
        return std::make_unique<detail::FutureNode<T>>(container, name(), _builder);
    }

    ProviderOverride overrideWith(Builder builder) const {
        return {this, [this, builder](ProviderContainer& container) {
                    return std::make_unique<detail::FutureNode<T>>(container, name(), builder);
                }};
    }

    // The cast holds because createNode and overrideWith both make a FutureNode<T>.
    Value valueOf(detail::Node& node) const {
        return static_cast<detail::FutureNode<T>&>(node).value();
    }

private:
    Builder _builder;
};

}  // namespace velmora
