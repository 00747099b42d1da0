// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <concepts>
#include <optional>

#include "core/providers/provider_container.h"

namespace velmora {

namespace detail {

template <class T>
class ValueNode : public Node {
public:
    using Builder = std::function<T(Ref&)>;
    ValueNode(ProviderContainer& container, QString name, Builder builder)
        : Node(container, std::move(name)), _builder(std::move(builder)) {}

    const T& value() const { return *_value; }

protected:
    void build(Ref& ref) override { _value.emplace(_builder(ref)); }

    void clearValue() override {
        _previous = std::move(_value);
        // Moving from an optional leaves it engaged, so the reset is what makes it empty.
        _value.reset();
    }

    // Watchers of an equal value are left alone, so selecting a part of a provider works.
    bool takeChanged() override {
        // For a type without == every rebuild counts as a change. Otherwise 3 rebuilt as 3 gives
        // false and stops the chain, while 3 rebuilt as 4 gives true.
        bool changed = true;
        if constexpr (std::equality_comparable<T>) {
            changed = !(_previous && _value && *_previous == *_value);
        }
        // Releases the old value, which would otherwise live until the next dispose.
        _previous.reset();
        return changed;
    }

private:
    Builder _builder;
    std::optional<T> _value;
    std::optional<T> _previous;
};

}  // namespace detail

/// A shared value built on first use by its builder.
template <class T>
class Provider : public ProviderBase {
public:
    using Value = T;
    using Builder = std::function<T(Ref&)>;

    Provider(QString name, Builder builder)
        : ProviderBase(std::move(name)), _builder(std::move(builder)) {}

    std::unique_ptr<detail::Node> createNode(ProviderContainer& container) const override {
        return std::make_unique<detail::ValueNode<T>>(container, name(), _builder);
    }

    /// Installs a fixed value in place of the builder.
    ProviderOverride overrideWithValue(T value) const {
        return {this, [this, value](ProviderContainer& container) {
                    return std::make_unique<detail::ValueNode<T>>(container, name(),
                                                                  [value](Ref&) { return value; });
                }};
    }

    /// Installs another builder.
    ProviderOverride overrideWith(Builder builder) const {
        return {this, [this, builder](ProviderContainer& container) {
                    return std::make_unique<detail::ValueNode<T>>(container, name(), builder);
                }};
    }

    T valueOf(detail::Node& node) const { return static_cast<detail::ValueNode<T>&>(node).value(); }

private:
    Builder _builder;
};

}  // namespace velmora
