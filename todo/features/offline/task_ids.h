// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>

namespace velmora {

/// Gives out task ids: the time in milliseconds, or one more than the last id when the clock
/// stands still or goes back, so the ids of one generator always increase.
class TaskIds {
public:
    qint64 next(const QDateTime& now);
    qint64 last() const { return _last; }

private:
    qint64 _last = 0;
};

}  // namespace velmora
