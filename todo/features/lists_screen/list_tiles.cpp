// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/lists_screen/list_tiles.h"

#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "core/widgets/wheel_pull.h"

namespace velmora {

namespace {
// Room below the last tile, so the floating "New list" button never hides its menu.
constexpr int kRoomForButton = 88;
}  // namespace

ListTiles::ListTiles(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("list-tiles"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(this);
    _layout = new QVBoxLayout(content);
    _layout->setContentsMargins(0, 0, 0, kRoomForButton);
    _layout->setSpacing(0);
    _layout->addStretch(1);
    setWidget(content);
    _wheelPull = new WheelPull(this);
    connect(_wheelPull, &WheelPull::pulled, this, &ListTiles::pulled);
}

void ListTiles::wheelEvent(QWheelEvent* event) {
    _wheelPull->take(*event);
    QScrollArea::wheelEvent(event);
}

void ListTiles::setTiles(const QList<ListTileData>& tiles) {
    while (_tiles.size() > tiles.size()) {
        _removeLastTile();
    }
    while (_tiles.size() < tiles.size()) {
        _addTile();
    }
    for (qsizetype i = 0; i < tiles.size(); ++i) {
        _tiles[i]->setData(tiles[i]);
    }
}

ListTile* ListTiles::_addTile() {
    QWidget* content = widget();
    // Before the stretch at the end.
    const int at = _layout->count() - 1;
    if (!_tiles.isEmpty()) {
        auto* divider = new QFrame(content);
        divider->setFrameShape(QFrame::HLine);
        divider->setFrameShadow(QFrame::Plain);
        divider->setFixedHeight(1);
        divider->setForegroundRole(QPalette::Mid);
        _layout->insertWidget(at, divider);
        _dividers.append(divider);
    }
    auto* tile = new ListTile(content);
    _layout->insertWidget(_layout->count() - 1, tile);
    connect(tile, &ListTile::opened, this, &ListTiles::opened);
    connect(tile, &ListTile::actionsOpening, this, &ListTiles::actionsOpening);
    connect(tile, &ListTile::actionChosen, this, &ListTiles::actionChosen);
    _tiles.append(tile);
    return tile;
}

void ListTiles::_removeLastTile() {
    QList<QWidget*> gone{_tiles.takeLast()};
    if (!_dividers.isEmpty()) {
        gone.append(_dividers.takeLast());
    }
    for (QWidget* widget : gone) {
        // Out of the page at once, so its keys are not found twice; deleted later, as its menu
        // entry may be the one running right now.
        widget->hide();
        widget->setParent(nullptr);
        widget->deleteLater();
    }
}

}  // namespace velmora
