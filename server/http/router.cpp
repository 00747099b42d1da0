// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/http/router.h"

#include <algorithm>

namespace velmora::server {
namespace {

// Matches request paths against patterns segment by segment. add splits a pattern at '/' and
// stores the pieces with the handler; find splits the path the same way and tries the routes in
// the order they were added, so the first match wins. Decoding happens after the split, so an
// encoded slash stays inside its parameter. find returns a pointer into the route list, so routes
// must all be added before results of find are held.
int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::vector<std::string_view> segmentsOf(std::string_view path) {
    std::vector<std::string_view> segments;
    std::size_t start = 0;
    // The <= yields the empty piece after a trailing slash: "/a/" gives "", "a", "", while "/a"
    // gives "", "a", so the two don't match the same pattern. An empty path gives one empty
    // segment. The views point into the path.
    while (start <= path.size()) {
        const auto end = std::min(path.find('/', start), path.size());
        segments.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return segments;
}

bool isParameter(std::string_view segment) {
    return !segment.empty() && segment.front() == ':';
}

}  // namespace

std::string percentDecoded(std::string_view text, bool inQuery) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // An incomplete or non-hex escape is copied as it stands, so "%4" and "%zz" stay
        // unchanged. "%41" becomes 4 * 16 + 1 = 65, 'A'. Output isn't decoded again: "%2541" ends
        // as "%41".
        if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            result.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else if (c == '+' && inQuery) {
            result.push_back(' ');
        } else {
            result.push_back(c);
        }
    }
    return result;
}

void Router::add(std::string method, const std::string& pattern, Handler handler, Options options) {
    std::vector<std::string> segments;
    for (const auto segment : segmentsOf(pattern)) {
        // Copies each piece, because the views would dangle once the caller's pattern is gone.
        segments.emplace_back(segment);
    }
    _routes.push_back(Route{std::move(method), std::move(segments), std::move(handler),
                            options.bodyLimit, options.needsToken});
}

void Router::get(const std::string& pattern, Handler handler, Options options) {
    add("GET", pattern, std::move(handler), options);
}

void Router::post(const std::string& pattern, Handler handler, Options options) {
    add("POST", pattern, std::move(handler), options);
}

void Router::patch(const std::string& pattern, Handler handler, Options options) {
    add("PATCH", pattern, std::move(handler), options);
}

void Router::del(const std::string& pattern, Handler handler, Options options) {
    add("DELETE", pattern, std::move(handler), options);
}

std::optional<std::pair<const Router::Route*, std::vector<std::string>>> Router::find(
    const std::string& method, const std::string& path) const {
    const auto segments = segmentsOf(path);
    for (const auto& route : _routes) {
        if (route.method != method || route.segments.size() != segments.size()) {
            continue;
        }
        std::vector<std::string> params;
        bool matches = true;
        for (std::size_t i = 0; i < segments.size() && matches; ++i) {
            if (isParameter(route.segments[i])) {
                matches = !segments[i].empty();
                // Parameters are collected in pattern order, without their names. For
                // "/lists/:id", the path "/lists/a%2Fb" gives the single value "a/b".
                params.push_back(percentDecoded(segments[i]));
            } else {
                // Fixed segments are compared while still encoded, so "%61pi" doesn't match "api".
                matches = route.segments[i] == segments[i];
            }
        }
        if (matches) {
            return std::pair(&route, std::move(params));
        }
    }
    return std::nullopt;
}

}  // namespace velmora::server
