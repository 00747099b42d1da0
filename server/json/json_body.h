// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

namespace velmora::server {

/// Insertion-ordered JSON, so field maps travel back to clients in the order they were sent.
using Json = nlohmann::ordered_json;

/// Text that is not JSON, nests too deeply or holds a number out of range.
class JsonSyntaxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr int maxJsonDepth = 64;

/// Parses JSON text in time linear in its length (duplicate keys keep the last value)
/// and refuses nesting deeper than maxDepth, so no later recursion can exhaust the stack.
Json parseJson(std::string_view text, int maxDepth = maxJsonDepth);

/// Compact UTF-8 text of a value.
std::string dumpJson(const Json& value);

}  // namespace velmora::server
