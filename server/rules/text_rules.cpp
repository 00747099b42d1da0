// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/rules/text_rules.h"

#include <algorithm>

#include "server/api_error.h"

namespace velmora::server {
namespace {

// Checks and cleans the text that users enter: email addresses, passwords and list names. The
// helpers work on raw UTF-8 bytes and expect valid input, while the check functions build on them
// and throw a bad-request error at the first rule broken. Length is counted in code points for
// addresses and passwords but in UTF-16 units for list names.
bool isContinuationByte(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

// The allowed list is consulted for single-byte controls only; a C1 control is reported
// regardless.
bool hasControlCharacter(std::string_view utf8, std::string_view allowed) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if ((c < 0x20 || c == 0x7F) &&
            allowed.find(static_cast<char>(c)) == std::string_view::npos) {
            return true;
        }
        // C1 controls, U+0080 to U+009F, are encoded as C2 80 to C2 9F.
        if (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
            return true;
        }
    }
    return false;
}

bool hasDirectionControl(std::string_view utf8) {
    // U+202A..U+202E are E2 80 AA..AE, U+2066..U+2069 are E2 81 A6..A9.
    for (std::size_t i = 0; i + 2 < utf8.size(); ++i) {
        if (static_cast<unsigned char>(utf8[i]) != 0xE2) {
            continue;
        }
        const auto second = static_cast<unsigned char>(utf8[i + 1]);
        const auto third = static_cast<unsigned char>(utf8[i + 2]);
        if ((second == 0x80 && third >= 0xAA && third <= 0xAE) ||
            (second == 0x81 && third >= 0xA6 && third <= 0xA9)) {
            return true;
        }
    }
    return false;
}

// Each code point has exactly one byte that is not a continuation byte, so counting those bytes
// counts characters.
std::size_t codePointCount(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return !isContinuationByte(static_cast<unsigned char>(c));
    }));
}

std::size_t utf16Length(std::string_view utf8) {
    // Code points beyond the basic plane (4-byte sequences) take two UTF-16 units.
    const auto astral = std::count_if(utf8.begin(), utf8.end(), [](char c) {
        // Only lead bytes F0 to F7 match, one per 4-byte sequence. An "é" and an emoji are 2 code
        // points, 1 of them astral, so the length is 3.
        return (static_cast<unsigned char>(c) & 0xF8) == 0xF0;
    });
    return codePointCount(utf8) + static_cast<std::size_t>(astral);
}

// The result is a view into the caller's text and must not outlive it.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isAsciiSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isAsciiSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string normaliseEmail(std::string_view raw) {
    std::string email(trimmed(raw));
    std::transform(email.begin(), email.end(), email.begin(), [](char c) {
        // Changes ASCII letters only, so the result doesn't depend on the locale and multi-byte
        // characters stay intact.
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return email;
}

// Expects the output of normaliseEmail: a space left at either end would be refused here.
void checkEmail(std::string_view email) {
    const auto at = email.rfind('@');
    const bool hasControl = std::any_of(email.begin(), email.end(), [](char c) {
        // Includes the space, 0x20. The cast keeps bytes above 0x7F from counting as negative and
        // matching.
        return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F;
    });
    // Needs at least one character on each side of the last @, so "a@b" passes and "a@" does not.
    if (at == std::string_view::npos || at == 0 || at + 1 == email.size() || hasControl) {
        throw badRequest("invalid_email", "Enter a valid email address.");
    }
    if (codePointCount(email) > maxEmailLength) {
        throw badRequest("invalid_email", "An email address can have at most 254 characters.");
    }
}

void checkPassword(std::string_view password) {
    // The password is measured as given, without trimming, so spaces count.
    const auto length = codePointCount(password);
    if (length < minPasswordLength) {
        throw badRequest("weak_password", "Use a password of at least 8 characters.");
    }
    if (length > maxPasswordLength) {
        throw badRequest("invalid_password", "A password can have at most 1024 characters.");
    }
}

std::string checkListName(std::string_view raw) {
    const auto name = trimmed(raw);
    if (name.empty()) {
        throw badRequest("invalid_name", "Enter a name for the list.");
    }
    // Measured after trimming, so surrounding white space doesn't use up the limit.
    if (utf16Length(name) > maxListNameLength) {
        throw badRequest("invalid_name", "A list name can have at most 100 characters.");
    }
    if (!isPlainName(name)) {
        throw badRequest("invalid_list",
                         "A list name can't hold control characters or text-direction marks.");
    }
    return std::string(name);
}

}  // namespace velmora::server
