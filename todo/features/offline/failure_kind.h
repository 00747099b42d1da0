// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace velmora {

class ApiException;

/// What a failed request of a sync run says, as every step of the run tells it: the pushes of
/// lists, preferences and tasks, and the pull.
enum class FailureKind {
    /// No answer came (status 0): no connection, or the request never left.
    Offline,
    /// The server refused the request (a 4xx status with its error object); its status and code
    /// say what it refused.
    Refused,
    /// Anything else, such as a failure of the server.
    Other,
};

FailureKind failureKind(const ApiException& error);

}  // namespace velmora
