// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "core/base/json.h"

namespace velmora {

/// A list as the server describes it, with the user's role on it.
class TodoList {
public:
    TodoList(QString id, QString name, QString role, qint64 version = 0);

    const QString& id() const { return _id; }
    const QString& name() const { return _name; }
    /// "owner", "viewer", or another role that may edit.
    const QString& role() const { return _role; }
    /// The server's version of the name and membership, guarding renames and deletes.
    qint64 version() const { return _version; }

    bool isOwner() const;
    /// Every role but "viewer" may edit.
    bool canWrite() const;

    TodoList withName(QString name) const;

    Json toJson() const;
    /// Needs "id", "name" and "role" as texts; a missing or null "version" reads as 0. Throws
    /// TypeError otherwise.
    static TodoList fromJson(const Json& json);

    bool operator==(const TodoList& other) const = default;

private:
    QString _id;
    QString _name;
    QString _role;
    qint64 _version;
};

}  // namespace velmora
