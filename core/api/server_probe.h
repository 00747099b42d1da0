// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QString>
#include <chrono>

namespace velmora {

/// What asking a server address found.
enum class ServerCheck {
    /// A Velmora server answered.
    velmora,
    /// No answer: nothing listens there, the host is unknown, or it took too long.
    unreachable,
    /// The server's TLS certificate did not verify.
    untrusted,
    /// Something answered, but not as a Velmora server does.
    foreign,
};

/// Asks whether a Velmora server answers at `baseUrl` (a checked base address): "/v1/me" asked
/// without a token must be refused with the code "invalid_token". No token is ever sent, and a
/// certificate that does not verify is never accepted.
QCoro::Task<ServerCheck> probeServer(QString baseUrl, std::chrono::milliseconds limit);

/// The message that tells the user what `check` found; empty for a Velmora server.
QString serverCheckMessage(ServerCheck check);

}  // namespace velmora
