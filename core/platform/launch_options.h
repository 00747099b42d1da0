// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

#include "core/platform/platform_service.h"

namespace velmora {

/// What the program was started with that counts for this run only.
class LaunchOptions : public PlatformService {
public:
    static constexpr const char* channel = "velmora/launch_options";

    explicit LaunchOptions(std::optional<QString> server) : _server(std::move(server)) {}

    /// The server to talk to in this run instead of the chosen one ("--server").
    const std::optional<QString>& server() const { return _server; }

private:
    std::optional<QString> _server;
};

}  // namespace velmora
