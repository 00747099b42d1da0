// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QScrollArea>

#include "todo/features/lists_screen/list_tile.h"

class QVBoxLayout;

namespace velmora {

class WheelPull;

/// The scrolling column of list tiles, separated by thin dividers. New data updates the tiles in
/// place; only tiles beyond the new count are added or removed.
class ListTiles : public QScrollArea {
    Q_OBJECT

public:
    explicit ListTiles(QWidget* parent = nullptr);

    void setTiles(const QList<ListTileData>& tiles);
    const QList<ListTile*>& tiles() const { return _tiles; }

signals:
    void opened(const QString& listId);
    void actionsOpening();
    void actionChosen(const QString& listId, const QString& action);
    /// The user pulled the list down past its top with the wheel: sync now.
    void pulled();

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    ListTile* _addTile();
    void _removeLastTile();

    QVBoxLayout* _layout;
    QList<ListTile*> _tiles;
    // The divider above each tile but the first.
    QList<QFrame*> _dividers;
    WheelPull* _wheelPull;
};

}  // namespace velmora
