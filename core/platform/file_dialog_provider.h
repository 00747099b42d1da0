// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "core/platform/file_dialog_service.h"
#include "core/providers/provider.h"

namespace velmora {

/// The host's open and save dialogs; none until the program installs the host's service.
extern const Provider<std::shared_ptr<FileDialogService>> fileDialogServiceProvider;

}  // namespace velmora
