// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace velmora {

/// A place in the app: a path and its query parameters, in order.
class Location {
public:
    Location() = default;
    Location(QString path, QList<QPair<QString, QString>> query = {})
        : _path(std::move(path)), _query(std::move(query)) {}

    /// Reads "/path?key=value&..." with percent-decoding of the query.
    static Location parse(const QString& text);

    const QString& path() const { return _path; }
    const QList<QPair<QString, QString>>& query() const { return _query; }
    std::optional<QString> queryValue(const QString& key) const;

    /// The location as text; query keys and values are percent-encoded ("/" becomes %2F).
    QString toString() const;

    bool operator==(const Location& other) const = default;

private:
    QString _path = QStringLiteral("/");
    QList<QPair<QString, QString>> _query;
};

}  // namespace velmora
