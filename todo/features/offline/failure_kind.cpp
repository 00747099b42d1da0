// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/offline/failure_kind.h"

#include "core/api/api_exception.h"

namespace velmora {

FailureKind failureKind(const ApiException& error) {
    const int status = error.statusCode();
    if (status == 0) {
        return FailureKind::Offline;
    }
    return status >= 400 && status < 500 ? FailureKind::Refused : FailureKind::Other;
}

}  // namespace velmora
