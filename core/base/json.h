// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

namespace velmora {

/// Insertion-ordered JSON: keeps key order and exact 64-bit integers.
using Json = nlohmann::ordered_json;

inline QString toQString(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

inline std::string toStdString(const QString& text) {
    return text.toStdString();
}

/// Parses UTF-8 JSON text; throws FormatException with the parser's message when it is not JSON.
Json parseJson(const QByteArray& utf8);

/// Compact UTF-8 JSON text; invalid UTF-16 is replaced rather than thrown on.
QByteArray dumpJson(const Json& value);

}  // namespace velmora
