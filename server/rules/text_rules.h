// SPDX-License-Identifier: GPL-3.0-or-later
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

/// Whether valid UTF-8 holds a C0 or C1 control character (DEL included) other than the allowed
/// ones.
bool hasControlCharacter(std::string_view utf8, std::string_view allowed = {});

/// Whether valid UTF-8 holds a character that overrides or isolates the direction of the text
/// around it (U+202A to U+202E, U+2066 to U+2069), with which a name can show other text than
/// it holds.
bool hasDirectionControl(std::string_view utf8);

/// A name shows as it reads: no control characters, no direction overrides.
inline bool isPlainName(std::string_view utf8) {
    return !hasControlCharacter(utf8) && !hasDirectionControl(utf8);
}

/// The text without leading and trailing ASCII white space.
std::string_view trimmed(std::string_view text);

/// Addresses are compared trimmed and lower-cased.
std::string normaliseEmail(std::string_view raw);

/// Throws 400 "invalid_email" unless the normalised address is usable.
void checkEmail(std::string_view email);

/// Throws 400 "weak_password" for a short password and "invalid_password" for an absurdly long one.
void checkPassword(std::string_view password);

/// The trimmed list name; throws 400 "invalid_name" when it is blank or too long, and
/// "invalid_list" when it holds control or text-direction characters.
std::string checkListName(std::string_view raw);

}  // namespace velmora::server
