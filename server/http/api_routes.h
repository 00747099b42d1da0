// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "server/http/router.h"

#include "server/service/account_service.h"
#include "server/service/list_service.h"
#include "server/service/sync_service.h"
#include "server/service/task_service.h"

namespace velmora::server {

struct Services {
    AccountService& accounts;
    ListService& lists;
    TaskService& tasks;
    SyncService& sync;
};

/// The REST API under "/api": accounts, sync, tasks, lists, sharing and preferences.
Router apiRouter(Services services);

}  // namespace velmora::server
