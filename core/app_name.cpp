#include "core/app_name.h"

namespace velmora {

QString appName() {
    return QStringLiteral("Velmora Todo");
}

}  // namespace velmora
