// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/offline/failure_kind.h"

#include "core/api/api_exception.h"

namespace velmora {

FailureKind failureKind(const ApiException& error) {
    const int status = error.statusCode();
    if (status == 0) {
        return FailureKind::Offline;
    }
    // A 4xx page without the server's error object comes from something on the way (a filtering
    // gateway, a network's sign-in page): it refused nothing the server would.
    const bool fromServer = !error.error().empty();
    return status >= 400 && status < 500 && fromServer ? FailureKind::Refused : FailureKind::Other;
}

}  // namespace velmora
