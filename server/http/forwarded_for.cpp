// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/http/forwarded_for.h"

#include <boost/asio/ip/address.hpp>

#include <algorithm>

#include "server/rules/text_rules.h"

namespace velmora::server {

// Decides which address a request counts as: the peer itself unless it is a listed proxy, else the
// text after the last comma of the last field, if that parses as an IP address.
std::string clientAddress(const std::string& peer,
                          const std::vector<std::string_view>& forwardedFor,
                          const std::vector<std::string>& trustedProxies) {
    if (forwardedFor.empty() ||
        std::find(trustedProxies.begin(), trustedProxies.end(), peer) == trustedProxies.end()) {
        return peer;
    }
    const auto last = forwardedFor.back();
    const auto comma = last.rfind(',');
    // "a, b" gives "b"; a field without a comma is taken whole.
    const auto entry = trimmed(comma == std::string_view::npos ? last : last.substr(comma + 1));
    boost::system::error_code error;
    const auto address = boost::asio::ip::make_address(std::string(entry), error);
    // Text that is no plain IP address, such as a host name, falls back to the peer.
    return error ? peer : address.to_string();
}

}  // namespace velmora::server
