// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QStyledItemDelegate>

#include "todo/features/tasks/find_replace.h"

namespace velmora {

/// The changes find and replace makes to one task.
struct PreviewEntry {
    qint64 created = 0;
    QList<TextChange> changes;
};

/// The preview's rows: one per changed task, each with a tick that says whether to change it.
class FindReplacePreviewModel : public QAbstractListModel {
    Q_OBJECT

public:
    /// The row's changes, as a QList<TextChange>.
    static constexpr int changesRole = Qt::UserRole + 1;

    using QAbstractListModel::QAbstractListModel;

    /// Shows `entries`, all ticked.
    void setEntries(QList<PreviewEntry> entries);
    const QList<PreviewEntry>& entries() const { return _entries; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    /// The `created` ids of the ticked tasks.
    QSet<qint64> ticked() const;
    int tickedCount() const { return _tickedCount; }
    void setAllTicked(bool ticked);

signals:
    void tickedChanged();

private:
    QList<PreviewEntry> _entries;
    QList<bool> _ticks;
    int _tickedCount = 0;
};

/// Draws a preview row: its tick, then for each change the old text struck through in the muted
/// colour and the new text under it. A click anywhere on the row, or Space, toggles the tick.
class FindReplacePreviewDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};

/// The text shown for a change's new text: "(removed)" when it is empty.
QString previewAfterText(const QString& after);

}  // namespace velmora
