// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "core/providers/future_provider.h"

namespace velmora {

/// The version text the program was built with, "name+build" (for example "1.0.0+1").
QString buildVersion();

/// "1.0.0+1" as "1.0.0 (1)"; a text that does not split into exactly two parts at "+" stays as
/// it is.
QString formatVersion(const QString& version);

/// The formatted version of the build; fails when the build carries none.
extern const FutureProvider<QString> appVersionProvider;

}  // namespace velmora
