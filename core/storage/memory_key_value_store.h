// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QVariant>
#include <mutex>

#include "core/storage/key_value_store.h"

namespace velmora {

/// Keeps preferences in memory only: for tests and for a device whose store cannot be opened.
class MemoryKeyValueStore : public KeyValueStore {
public:
    std::optional<QString> getString(const QString& key) const override;
    std::optional<bool> getBool(const QString& key) const override;
    std::optional<QStringList> getStringList(const QString& key) const override;
    bool contains(const QString& key) const override;

    bool setString(const QString& key, const QString& value) override;
    bool setBool(const QString& key, bool value) override;
    bool setStringList(const QString& key, const QStringList& value) override;
    bool remove(const QString& key) override;

private:
    std::optional<QVariant> _get(const QString& key, QMetaType::Type kind) const;
    bool _set(const QString& key, QVariant value);

    mutable std::mutex _mutex;
    QHash<QString, QVariant> _values;
};

}  // namespace velmora
