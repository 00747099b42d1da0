// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/platform/file_dialog_service.h"

namespace velmora {

/// Open and save dialogs of the desktop, shown without blocking the event loop.
class DialogFileService : public FileDialogService {
public:
    QCoro::Task<std::optional<QString>> openFile(QString title, QStringList nameFilters) override;
    QCoro::Task<std::optional<QString>> saveFile(QString title, QString suggestedName,
                                                 QStringList nameFilters) override;
};

}  // namespace velmora
