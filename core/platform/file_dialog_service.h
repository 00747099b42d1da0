// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/platform/platform_service.h"

namespace velmora {

/// Open and save dialogs for task files.
class FileDialogService : public PlatformService {
public:
    static constexpr const char* channel = "velmora/file_selector";

    /// The chosen file to read, or nothing when the user cancels.
    virtual QCoro::Task<std::optional<QString>> openFile(QString title,
                                                         QStringList nameFilters) = 0;
    /// The chosen file to write, or nothing when the user cancels.
    virtual QCoro::Task<std::optional<QString>> saveFile(QString title, QString suggestedName,
                                                         QStringList nameFilters) = 0;
};

}  // namespace velmora
