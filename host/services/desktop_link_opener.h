// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/platform/link_opener_service.h"

namespace velmora {

/// Opens links with the desktop's default handler.
class DesktopLinkOpener : public LinkOpenerService {
public:
    QCoro::Task<bool> open(QUrl url) override;
};

}  // namespace velmora
