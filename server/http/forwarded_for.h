// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora::server {

/// The address a request comes from. A peer in `trustedProxies` (a load balancer) names its
/// client as the last entry of its X-Forwarded-For fields, the one it added itself; entries before
/// it come from the client and are never believed. Without a usable entry, or from any other
/// peer, the peer's own address.
std::string clientAddress(const std::string& peer,
                          const std::vector<std::string_view>& forwardedFor,
                          const std::vector<std::string>& trustedProxies);

}  // namespace velmora::server
