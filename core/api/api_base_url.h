#pragma once

#include <QString>

namespace velmora {

/// The server's base address fixed at build time, without a trailing slash.
QString resolveApiBaseUrl();

}  // namespace velmora
