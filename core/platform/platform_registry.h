// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <memory>

#include "core/platform/platform_service.h"

namespace velmora {

/// The host's services, each under its channel name. The host fills it before the
/// application library starts; the library only looks services up.
class PlatformRegistry {
public:
    /// Registers `service` under `channel`, replacing one registered there before.
    void registerService(const QString& channel, std::shared_ptr<PlatformService> service);

    /// The service of type S under S::channel, or null when none (or another kind) is there.
    template <class S>
    std::shared_ptr<S> find() const {
        const auto it = _services.find(QString::fromLatin1(S::channel));
        return it == _services.end() ? nullptr : std::dynamic_pointer_cast<S>(it->second);
    }

    /// Channel names in the order they were registered.
    const QStringList& channels() const { return _order; }

private:
    std::map<QString, std::shared_ptr<PlatformService>> _services;
    QStringList _order;
};

}  // namespace velmora
