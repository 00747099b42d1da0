// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "core/providers/provider_container.h"

namespace velmora {

/// A widget that owns the provider container of everything shown inside it.
class ProviderScope : public QWidget {
    Q_OBJECT

public:
    using ChildFactory = std::function<QWidget*(ProviderContainer&, QWidget* parent)>;

    ProviderScope(std::unique_ptr<ProviderContainer> container, const ChildFactory& makeChild,
                  QWidget* parent = nullptr);
    ~ProviderScope() override;

    ProviderContainer& container() { return *_container; }
    QWidget* child() const { return _child; }

    /// The container of the nearest scope around `widget`; null when there is none.
    static ProviderContainer* containerOf(const QWidget* widget);

private:
    std::unique_ptr<ProviderContainer> _container;
    QWidget* _child;
};

}  // namespace velmora
