// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>

#include "core/platform/task_requests.h"
#include "core/providers/provider_container.h"

namespace velmora {

class TodoSync;

/// Adds the tasks asked for from outside the window to the list in view: the list page shown,
/// else the default list. Dates and repeats written in the text are read as the editor's quick
/// add reads them, when the user has dates recognised. Requests made while no lists are loaded
/// (signed out, still loading) wait for them.
class OutsideTasks : public QObject {
    Q_OBJECT

public:
    OutsideTasks(ProviderContainer& container, std::shared_ptr<TaskRequests> requests,
                 QObject* parent = nullptr);

private:
    void _takeRequests();
    void _useEngine();
    void _addWaiting();

    ProviderContainer& _container;
    std::shared_ptr<TaskRequests> _requests;
    QStringList _waiting;
    QPointer<TodoSync> _engine;
    QMetaObject::Connection _engineChanges;
    ProviderSubscription _engineSubscription;
};

}  // namespace velmora
