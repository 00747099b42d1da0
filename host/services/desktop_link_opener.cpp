// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/services/desktop_link_opener.h"

#include <QDesktopServices>

namespace velmora {

// Completes without suspending; the result is whatever openUrl() reports for the URL.
QCoro::Task<bool> DesktopLinkOpener::open(QUrl url) {
    co_return QDesktopServices::openUrl(url);
}

}  // namespace velmora
