// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/providers/provider_container.h"

#include <algorithm>

#include "core/base/errors.h"

namespace velmora {
namespace detail {

// Runs the provider graph: nodes build on first use, record whom they watch and pass changes to
// their dependents. ProviderContainer::node creates a node from an override or the provider itself
// and then builds it. On a change, notifyChanged rebuilds built dependents before it calls the
// node's own listeners, and a rebuilt dependent passes the change on only if takeChanged agrees.
// Nodes report to the container's build order, which decides the order of teardown.
Node::Node(ProviderContainer& container, QString name)
    : _container(container),
      _ref(std::make_unique<Ref>(container, *this)),
      _name(std::move(name)) {}

Node::~Node() = default;

void Node::ensureBuilt() {
    if (_built) {
        return;
    }
    // If A reads B and B reads A, the second visit to A finds this flag set and throws instead of
    // recursing forever.
    if (_building) {
        throw StateError(QStringLiteral("Provider %1 depends on itself").arg(_name));
    }
    _building = true;
    try {
        build(*_ref);
    } catch (...) {
        _building = false;
        // Removes links made before the throw, so dependencies no longer point at this node; the
        // next use tries the build again.
        _unlinkDependencies();
        throw;
    }
    _building = false;
    _built = true;
    // Recorded after build() returns, so providers first built along the way stand earlier in the
    // list.
    _container._recordBuilt(this);
}

void Node::dispose() {
    if (!_built) {
        return;
    }
    _built = false;
    // Clean-up runs newest first and before clearValue(), while the value still exists. The list
    // is moved out so that a disposer cannot alter it during the loop.
    auto disposers = std::exchange(_disposers, {});
    for (auto it = disposers.rbegin(); it != disposers.rend(); ++it) {
        (*it)();
    }
    _subscriptions.clear();
    _unlinkDependencies();
    clearValue();
    _container._forgetBuilt(this);
}

void Node::_unlinkDependencies() {
    for (Node* dependency : _dependencies) {
        dependency->_dependents.erase(this);
    }
    _dependencies.clear();
}

void Node::notifyChanged() {
    // A copy is needed because rebuilding a dependent erases it from _dependents and inserts it
    // again.
    const std::vector<Node*> dependents(_dependents.begin(), _dependents.end());
    for (Node* dependent : dependents) {
        dependent->_rebuildFromDependency();
    }
    std::vector<int> ids;
    for (const auto& [id, listener] : _listeners) {
        ids.push_back(id);
    }
    for (int id : ids) {
        // A listener may cancel others while we call it.
        const auto it = _listeners.find(id);
        if (it != _listeners.end()) {
            // Copied because a listener that cancels itself would otherwise destroy the function
            // while it runs.
            auto listener = it->second;
            listener();
        }
    }
}

void Node::_rebuildFromDependency() {
    // A node still being built may already be linked, but it has no value to replace.
    if (!_built) {
        return;
    }
    dispose();
    ensureBuilt();
    // A Provider<bool> testing whether a count is above 0 gives true for both 2 and 3, so its own
    // watchers are left alone.
    if (takeChanged()) {
        notifyChanged();
    }
}

int Node::addListener(std::function<void()> listener) {
    const int id = _nextListenerId++;
    _listeners.emplace(id, std::move(listener));
    return id;
}

void Node::removeListener(int id) {
    _listeners.erase(id);
}

void Node::addDependency(Node& dependency) {
    if (&dependency == this) {
        throw StateError(QStringLiteral("Provider %1 depends on itself").arg(_name));
    }
    _dependencies.insert(&dependency);
    // Links go both ways and are held in sets, so watching the same provider twice leaves one
    // link.
    dependency._dependents.insert(this);
}

void Node::keepSubscription(std::shared_ptr<void> subscription) {
    _subscriptions.push_back(std::move(subscription));
}

}  // namespace detail

ProviderSubscription& ProviderSubscription::operator=(ProviderSubscription&& other) noexcept {
    if (this != &other) {
        cancel();
        _cancel = std::exchange(other._cancel, nullptr);
    }
    return *this;
}

void ProviderSubscription::cancel() {
    // Emptied before the call, so a repeated cancel does nothing.
    if (auto cancel = std::exchange(_cancel, nullptr)) {
        cancel();
    }
}

ProviderContainer::ProviderContainer(std::vector<ProviderOverride> overrides) {
    for (auto& entry : overrides) {
        const ProviderBase* provider = entry.provider;
        // When a provider is listed twice, the later override wins.
        _overrides.insert_or_assign(provider, std::move(entry));
    }
}

ProviderContainer::~ProviderContainer() {
    // Set first, so that subscriptions cancelled during teardown do not touch nodes.
    _closing = true;
    // Dispose in reverse build order so a value goes before what it was built from.
    while (!_buildOrder.empty()) {
        // dispose() removes the node from _buildOrder through _forgetBuilt, which is what ends
        // this loop.
        _buildOrder.back()->dispose();
    }
    _nodes.clear();
}

detail::Node& ProviderContainer::node(const ProviderBase& provider) {
    auto it = _nodes.find(&provider);
    if (it == _nodes.end()) {
        const auto override = _overrides.find(&provider);
        auto created = override != _overrides.end() ? override->second.makeNode(*this)
                                                    : provider.createNode(*this);
        // The node enters the map before it is built, so a circular read finds this same node and
        // not a second one.
        it = _nodes.emplace(&provider, std::move(created)).first;
    }
    it->second->ensureBuilt();
    return *it->second;
}

void ProviderContainer::invalidate(const ProviderBase& provider) {
    const auto it = _nodes.find(&provider);
    if (it == _nodes.end() || !it->second->isBuilt()) {
        return;
    }
    it->second->dispose();
    it->second->ensureBuilt();
    // Notifies without asking takeChanged(), so watchers rebuild even if the new value equals the
    // old.
    it->second->notifyChanged();
}

void ProviderContainer::_recordBuilt(detail::Node* node) {
    _buildOrder.push_back(node);
}

void ProviderContainer::_forgetBuilt(detail::Node* node) {
    const auto it = std::find(_buildOrder.rbegin(), _buildOrder.rend(), node);
    if (it != _buildOrder.rend()) {
        // base() points one past the element a reverse iterator refers to: for B in A, B, C it
        // gives C, so stepping on first gives B.
        _buildOrder.erase(std::next(it).base());
    }
}

}  // namespace velmora
