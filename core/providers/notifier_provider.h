// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "core/base/errors.h"
#include "core/providers/provider_container.h"

namespace velmora {

// Connects controller objects to the provider graph. The node creates a controller, points it back
// at itself, calls its build and stores the returned state; later setState calls replace that
// state and notify through the node. Disposing the node destroys the controller, so a reference to
// it must not be kept across a rebuild.
template <class N>
class NotifierNode;

/// The controller of a notifier provider: `build` gives the first state, and its methods
/// replace the state with `setState`, which rebuilds every watcher.
template <class S>
class Notifier {
public:
    using State = S;
    virtual ~Notifier() = default;

    virtual S build() = 0;

    const S& state() const {
        if (!_state) {
            throw StateError(QStringLiteral("The state is read before it was built"));
        }
        return *_state;
    }

protected:
    void setState(S state) {
        _state = std::move(state);
        // While the controller's own build runs, the node is not built yet, so a setState there
        // notifies nobody and the state returned by build then replaces it.
        if (_node && _node->isBuilt()) {
            _node->notifyChanged();
        }
    }

    // Usable from build() on, but not in the controller's constructor, because _node is set only
    // after the factory returns.
    Ref& ref() { return _node->ref(); }

private:
    template <class>
    friend class NotifierNode;
    detail::Node* _node = nullptr;
    std::optional<S> _state;
};

template <class N>
class NotifierNode : public detail::Node {
public:
    using Factory = std::function<std::unique_ptr<N>()>;
    NotifierNode(ProviderContainer& container, QString name, Factory factory)
        : Node(container, std::move(name)), _factory(std::move(factory)) {}

    N& notifier() { return *_notifier; }

protected:
    void build(Ref&) override {
        _notifier = _factory();
        // Must come before build(), which may call ref() and would otherwise go through a null
        // _node.
        _notifier->_node = this;
        auto first = _notifier->build();
        _notifier->_state = std::move(first);
    }

    // Destroys the controller together with its state; the next build starts from a fresh one.
    void clearValue() override { _notifier.reset(); }

private:
    Factory _factory;
    std::unique_ptr<N> _notifier;
};

/// A provider that holds a controller of type N (a Notifier) and exposes its state.
template <class N>
class NotifierProvider : public ProviderBase {
public:
    using NotifierType = N;
    using Value = typename N::State;
    using Factory = typename NotifierNode<N>::Factory;

    // The default factory is instantiated only when used, so a controller without a default
    // constructor can be given its own factory.
    explicit NotifierProvider(
        QString name, Factory factory = [] { return std::make_unique<N>(); })
        : ProviderBase(std::move(name)), _factory(std::move(factory)) {}

    std::unique_ptr<detail::Node> createNode(ProviderContainer& container) const override {
        return std::make_unique<NotifierNode<N>>(container, name(), _factory);
    }

    ProviderOverride overrideWith(Factory factory) const {
        return {this, [this, factory](ProviderContainer& container) {
                    return std::make_unique<NotifierNode<N>>(container, name(), factory);
                }};
    }

    Value valueOf(detail::Node& node) const { return notifierOf(node).state(); }
    // Expects a node made by this provider or its override, and already built, since the
    // controller pointer is empty before that.
    N& notifierOf(detail::Node& node) const {
        return static_cast<NotifierNode<N>&>(node).notifier();
    }

private:
    Factory _factory;
};

}  // namespace velmora
