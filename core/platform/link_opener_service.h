// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QUrl>

#include "core/platform/platform_service.h"

namespace velmora {

/// Opens a link in the user's external browser.
class LinkOpenerService : public PlatformService {
public:
    static constexpr const char* channel = "velmora/url_launcher";

    /// False when no program could open the link.
    virtual QCoro::Task<bool> open(QUrl url) = 0;
};

}  // namespace velmora
