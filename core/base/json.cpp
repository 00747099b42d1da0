// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/base/json.h"

#include "core/base/errors.h"

namespace velmora {

// Converts between UTF-8 bytes and JSON trees, turning the library's parse error into the
// project's own type.
Json parseJson(const QByteArray& utf8) {
    try {
        return Json::parse(utf8.constData(), utf8.constData() + utf8.size());
    } catch (const Json::parse_error& e) {
        throw FormatException(QString::fromUtf8(e.what()));
    }
}

QByteArray dumpJson(const Json& value) {
    // -1 leaves out indentation and line breaks; `false` keeps non-ASCII characters as UTF-8
    // instead of escaping them.
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace velmora
