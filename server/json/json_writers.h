#pragma once

#include "server/json/json_body.h"
#include "server/model.h"

namespace velmora::server {

Json toJson(const User& user);
Json toJson(const ListAccess& list);
Json toJson(const Member& member);
Json toJson(const Task& task);
Json toJson(const SyncAnswer& answer);

}  // namespace velmora::server
