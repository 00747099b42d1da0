// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string_view>

namespace velmora::server {

inline constexpr std::string_view ownerRole = "owner";
inline constexpr std::string_view editorRole = "editor";
inline constexpr std::string_view viewerRole = "viewer";

inline constexpr std::size_t maxOwnedLists = 100;
// People a list can be shared with besides its owner.
inline constexpr std::size_t maxSharedPeople = 10;
inline constexpr std::string_view defaultListName = "Todo";

inline bool isOwner(std::string_view role) {
    return role == ownerRole;
}

/// Every role but a viewer's may change tasks.
inline bool canWrite(std::string_view role) {
    return role != viewerRole;
}

}  // namespace velmora::server
