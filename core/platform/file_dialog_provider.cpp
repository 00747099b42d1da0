// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/file_dialog_provider.h"

namespace velmora {

// Yields a null pointer by default, so callers must check for it before use.
const Provider<std::shared_ptr<FileDialogService>> fileDialogServiceProvider(
    QStringLiteral("fileDialogServiceProvider"),
    [](Ref&) { return std::shared_ptr<FileDialogService>(); });

}  // namespace velmora
