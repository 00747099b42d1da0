// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/widgets/provider_scope.h"

#include <QVBoxLayout>

namespace velmora {

// Ties the lifetime of a provider container to a widget subtree. The container is stored before
// the factory runs, because the child is built from it, and widgets further down find it again by
// walking up their parents in containerOf.
ProviderScope::ProviderScope(std::unique_ptr<ProviderContainer> container,
                             const ChildFactory& makeChild, QWidget* parent)
    : QWidget(parent), _container(std::move(container)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _child = makeChild(*_container, this);
    layout->addWidget(_child);
}

ProviderScope::~ProviderScope() {
    // Views watch providers: they go before the container that feeds them.
    delete _child;
    _container.reset();
}

ProviderContainer* ProviderScope::containerOf(const QWidget* widget) {
    // The walk starts at the widget itself, so a scope finds its own container, and with nested
    // scopes the innermost wins.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* scope = dynamic_cast<const ProviderScope*>(w)) {
            return const_cast<ProviderScope*>(scope)->_container.get();
        }
    }
    return nullptr;
}

}  // namespace velmora
