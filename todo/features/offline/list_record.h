// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

#include "core/base/json.h"

namespace velmora {

/// One pending change of one list: a creation (with a client id) or a rename (without one).
class ListRecord {
public:
    /// `listId` is "local:" + client id for a list the server has not made yet; `baseVersion`
    /// is the list's version a rename starts from, 0 for a new list.
    ListRecord(QString listId, QString name, std::optional<QString> clientId = std::nullopt,
               qint64 baseVersion = 0);

    const QString& listId() const { return _listId; }
    const QString& name() const { return _name; }
    /// 16 lowercase hexadecimal digits chosen by the device; none for a rename.
    const std::optional<QString>& clientId() const { return _clientId; }
    qint64 baseVersion() const { return _baseVersion; }
    bool isCreation() const { return _clientId.has_value(); }

    void setName(QString name) { _name = std::move(name); }
    void setBaseVersion(qint64 version) { _baseVersion = version; }

    /// All four keys; "clientId" null for a rename.
    Json toJson() const;
    /// Throws TypeError unless "listId" and "name" are texts, "clientId" is text or null and
    /// "baseVersion" an integer or null.
    static ListRecord fromJson(const Json& json);

    bool operator==(const ListRecord&) const = default;

private:
    QString _listId;
    QString _name;
    std::optional<QString> _clientId;
    qint64 _baseVersion;
};

}  // namespace velmora
