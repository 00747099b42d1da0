// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace velmora {

class ProviderContainer;
class Ref;

namespace detail {

/// The live state of one provider inside a container: its value, who it watches and who
/// watches it, its listeners and clean-up.
class Node {
public:
    Node(ProviderContainer& container, QString name);
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const QString& name() const { return _name; }
    bool isBuilt() const { return _built; }
    Ref& ref() { return *_ref; }

    void ensureBuilt();
    /// Runs clean-up and forgets the value; the next use builds it again.
    void dispose();
    /// Tells watchers and listeners that the value changed.
    void notifyChanged();

    int addListener(std::function<void()> listener);
    void removeListener(int id);

    void addDependency(Node& dependency);
    void addDisposer(std::function<void()> disposer) { _disposers.push_back(std::move(disposer)); }
    void keepSubscription(std::shared_ptr<void> subscription);

protected:
    ProviderContainer& container() { return _container; }
    virtual void build(Ref& ref) = 0;
    virtual void clearValue() = 0;
    /// Whether a rebuild produced a value different from the one before it.
    virtual bool takeChanged() { return true; }

private:
    void _rebuildFromDependency();
    void _unlinkDependencies();

    ProviderContainer& _container;
    std::unique_ptr<Ref> _ref;
    QString _name;
    bool _built = false;
    bool _building = false;
    std::vector<std::function<void()>> _disposers;
    std::vector<std::shared_ptr<void>> _subscriptions;
    std::set<Node*> _dependencies;
    std::set<Node*> _dependents;
    std::map<int, std::function<void()>> _listeners;
    int _nextListenerId = 0;
};

}  // namespace detail

/// Common base of every provider: a named recipe for one shared object.
class ProviderBase {
public:
    explicit ProviderBase(QString name) : _name(std::move(name)) {}
    virtual ~ProviderBase() = default;
    ProviderBase(const ProviderBase&) = delete;
    ProviderBase& operator=(const ProviderBase&) = delete;

    const QString& name() const { return _name; }
    virtual std::unique_ptr<detail::Node> createNode(ProviderContainer& container) const = 0;

private:
    QString _name;
};

/// Replaces a provider's builder in one container, installed when the container is made.
struct ProviderOverride {
    const ProviderBase* provider;
    std::function<std::unique_ptr<detail::Node>(ProviderContainer&)> makeNode;
};

/// Keeps a listener attached while it lives.
class ProviderSubscription {
public:
    ProviderSubscription() = default;
    ProviderSubscription(std::function<void()> cancel) : _cancel(std::move(cancel)) {}
    ProviderSubscription(ProviderSubscription&& other) noexcept
        : _cancel(std::exchange(other._cancel, nullptr)) {}
    ProviderSubscription& operator=(ProviderSubscription&& other) noexcept;
    ~ProviderSubscription() { cancel(); }
    void cancel();

private:
    std::function<void()> _cancel;
};

/// Owns the live value of every provider used through it, builds them on first use, rebuilds
/// watchers when what they watch changes and disposes everything when it ends.
class ProviderContainer {
public:
    explicit ProviderContainer(std::vector<ProviderOverride> overrides = {});
    ~ProviderContainer();
    ProviderContainer(const ProviderContainer&) = delete;
    ProviderContainer& operator=(const ProviderContainer&) = delete;

    /// The current value of `provider`, built when needed.
    template <class P>
    typename P::Value read(const P& provider) {
        return provider.valueOf(node(provider));
    }

    /// The controller of a notifier provider.
    template <class P>
    typename P::NotifierType& notifier(const P& provider) {
        return provider.notifierOf(node(provider));
    }

    /// Calls `listener` with the new value after every change of `provider`.
    template <class P, class F>
    ProviderSubscription listen(const P& provider, F listener) {
        detail::Node& n = node(provider);
        const int id =
            n.addListener([&provider, &n, listener]() { listener(provider.valueOf(n)); });
        return ProviderSubscription([this, &n, id]() {
            if (!_closing) {
                n.removeListener(id);
            }
        });
    }

    /// Forgets a provider's value and rebuilds it, telling its watchers.
    void invalidate(const ProviderBase& provider);

    /// The node of `provider` in this container, built when needed.
    detail::Node& node(const ProviderBase& provider);

private:
    friend class detail::Node;
    void _recordBuilt(detail::Node* node);
    void _forgetBuilt(detail::Node* node);

    std::map<const ProviderBase*, ProviderOverride> _overrides;
    std::map<const ProviderBase*, std::unique_ptr<detail::Node>> _nodes;
    std::vector<detail::Node*> _buildOrder;
    bool _closing = false;
};

/// What a builder uses to reach other providers and to register clean-up.
class Ref {
public:
    Ref(ProviderContainer& container, detail::Node& self) : _container(container), _self(self) {}

    /// Reads `provider` and rebuilds this one whenever it changes.
    template <class P>
    typename P::Value watch(const P& provider) {
        detail::Node& dependency = _container.node(provider);
        _self.addDependency(dependency);
        return provider.valueOf(dependency);
    }

    /// Reads `provider` once, without watching it.
    template <class P>
    typename P::Value read(const P& provider) {
        return _container.read(provider);
    }

    template <class P>
    typename P::NotifierType& notifier(const P& provider) {
        return _container.notifier(provider);
    }

    /// Runs `listener` on every change of `provider` while this value lives.
    template <class P, class F>
    void listen(const P& provider, F listener) {
        auto subscription = std::make_shared<ProviderSubscription>(
            _container.listen(provider, std::move(listener)));
        _self.keepSubscription(subscription);
    }

    /// Registers clean-up that runs when this value is disposed.
    void onDispose(std::function<void()> disposer) { _self.addDisposer(std::move(disposer)); }

    ProviderContainer& container() { return _container; }

private:
    ProviderContainer& _container;
    detail::Node& _self;
};

}  // namespace velmora
