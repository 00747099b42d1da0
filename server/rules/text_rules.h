#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora::server {

inline constexpr std::size_t maxEmailLength = 254;
inline constexpr std::size_t minPasswordLength = 8;
inline constexpr std::size_t maxPasswordLength = 1024;
inline constexpr std::size_t maxListNameLength = 100;

/// Length in UTF-16 code units (how clients count), of valid UTF-8.
std::size_t utf16Length(std::string_view utf8);

/// Number of Unicode code points of valid UTF-8.
std::size_t codePointCount(std::string_view utf8);

/// The text without leading and trailing ASCII white space.
std::string_view trimmed(std::string_view text);

/// Addresses are compared trimmed and lower-cased.
std::string normaliseEmail(std::string_view raw);

/// Throws 400 "invalid_email" unless the normalised address is usable.
void checkEmail(std::string_view email);

/// Throws 400 "weak_password" for a short password and "invalid_password" for an absurdly long one.
void checkPassword(std::string_view password);

/// The trimmed list name; throws 400 "invalid_name" when it is blank or too long.
std::string checkListName(std::string_view raw);

}  // namespace velmora::server
