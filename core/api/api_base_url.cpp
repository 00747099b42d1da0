#include "core/api/api_base_url.h"

namespace velmora {

QString resolveApiBaseUrl() {
    QString url = QStringLiteral(VELMORA_API_BASE_URL);
    while (url.endsWith(QLatin1Char('/'))) {
        url.chop(1);
    }
    return url;
}

}  // namespace velmora
