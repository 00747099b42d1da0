// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/offline/task_ids.h"

namespace velmora {

// Compares the clock with the last id: after 1000, a clock at 990 gives 1001.
qint64 TaskIds::next(const QDateTime& now) {
    const qint64 millis = now.toMSecsSinceEpoch();
    _last = _last >= millis ? _last + 1 : millis;
    return _last;
}

}  // namespace velmora
