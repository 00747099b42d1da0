// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>

#include "core/platform/platform_service.h"

namespace velmora {

/// Tasks asked for from outside the window ("velmora_todo --add TEXT", also from a later
/// launch), held until the application library takes them.
class TaskRequests : public QObject, public PlatformService {
    Q_OBJECT

public:
    static constexpr const char* channel = "velmora/task_requests";

    /// Keeps `name` for the library and tells it.
    void request(const QString& name) {
        _waiting.append(name);
        emit requested();
    }
    /// The names asked for since the last call, oldest first.
    QStringList take() { return std::exchange(_waiting, {}); }

signals:
    void requested();

private:
    QStringList _waiting;
};

}  // namespace velmora
