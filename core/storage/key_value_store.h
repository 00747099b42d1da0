// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>

namespace velmora {

/// The device's key-value preferences: text, boolean and string-list values under text keys.
///
/// Reads return nothing for an absent key and throw TypeError when the stored value has
/// another kind, StorageException when the device cannot be read. Writes report whether the
/// value was saved durably; they never throw. Implementations are safe to call from any thread.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual std::optional<QString> getString(const QString& key) const = 0;
    virtual std::optional<bool> getBool(const QString& key) const = 0;
    virtual std::optional<QStringList> getStringList(const QString& key) const = 0;
    virtual bool contains(const QString& key) const = 0;

    virtual bool setString(const QString& key, const QString& value) = 0;
    virtual bool setBool(const QString& key, bool value) = 0;
    virtual bool setStringList(const QString& key, const QStringList& value) = 0;
    virtual bool remove(const QString& key) = 0;

    // A text value as UTF-8 bytes, for values of many megabytes that are UTF-8 on both sides: a
    // store that keeps UTF-8 spares two conversions and two copies of the whole value.

    /// The text under `key` as UTF-8; a store that keeps UTF-8 gives its bytes unchecked.
    virtual std::optional<QByteArray> getUtf8(const QString& key) const {
        const std::optional<QString> text = getString(key);
        return text ? std::optional<QByteArray>(text->toUtf8()) : std::nullopt;
    }
    /// Stores UTF-8 text under `key`, as `setString` of that text.
    virtual bool setUtf8(const QString& key, QByteArrayView utf8) {
        return setString(key, QString::fromUtf8(utf8));
    }
};

}  // namespace velmora
