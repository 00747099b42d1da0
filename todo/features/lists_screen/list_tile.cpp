// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/lists_screen/list_tile.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/widgets/elided_label.h"
#include "core/widgets/icons.h"

namespace velmora {

// Draws one list as a row and turns mouse, keyboard and menu input into signals that carry the
// list's id; it changes no list itself. setData stores the data and fills the labels, and the
// event handlers then read the id and the rights from that stored copy. The button, the keyboard
// and a right click all reach the menu through _popup, which builds it anew each time. Icons are
// drawn in a palette colour and redrawn when the palette changes.
QString ListTileData::subtitle() const {
    QString text = ListTile::tr("%1 to do").arg(toDo);
    if (!owner) {
        text += QStringLiteral(" · ") + ListTile::tr("shared with you");
    }
    return text;
}

ListTile::ListTile(QWidget* parent) : QFrame(parent) {
    // Takes focus by Tab as well as by click, which keyPressEvent needs to open the list without a
    // mouse.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 8, 8, 8);
    layout->setSpacing(16);
    _icon = new QLabel(this);
    _icon->setFixedSize(24, 24);
    layout->addWidget(_icon);
    auto* lines = new QVBoxLayout();
    lines->setSpacing(2);
    _title = new ElidedLabel(QString(), this);
    QFont titleFont = _title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.1);
    _title->setFont(titleFont);
    lines->addWidget(_title);
    _subtitle = new ElidedLabel(QString(), this);
    _subtitle->setForegroundRole(QPalette::PlaceholderText);
    lines->addWidget(_subtitle);
    // The stretch gives the two text lines all spare width and keeps the actions button at the
    // right edge.
    layout->addLayout(lines, 1);
    _actions = new QToolButton(this);
    _actions->setToolTip(tr("List actions"));
    _actions->setAccessibleName(tr("List actions"));
    _actions->setAutoRaise(true);
    _actions->setIconSize(QSize(24, 24));
    connect(_actions, &QToolButton::clicked, this, &ListTile::showActions);
    layout->addWidget(_actions);
    setMinimumHeight(64);
    // Comes after both `_icon` and `_actions` exist, since it writes to them.
    _paintIcons();
}

void ListTile::setData(const ListTileData& data) {
    // `_hasData` lets the first call through even when the data equals a default ListTileData;
    // without it such a tile would never get its object names and texts.
    if (_hasData && data == _data) {
        return;
    }
    _hasData = true;
    _data = data;
    setObjectName(QStringLiteral("list-tile-") + data.id);
    _actions->setObjectName(QStringLiteral("list-actions-") + data.id);
    _title->setFullText(data.name);
    _subtitle->setFullText(data.subtitle());
    setAccessibleName(data.name);
    setAccessibleDescription(data.subtitle());
    _actions->setVisible(data.actions);
}

void ListTile::showActions() {
    // The button's bottom right corner on the screen; the menu's right edge is set there.
    _popup(_actions->mapToGlobal(QPoint(_actions->width(), _actions->height())), true);
}

void ListTile::_popup(const QPoint& at, bool alignRight) {
    // showActions is public and can be called while the button is hidden, so the right is checked
    // here too.
    if (!_data.actions) {
        return;
    }
    // Sent before the menu exists, so a listener can move the focus first.
    emit actionsOpening();
    // A closed menu stays a child of the tile until the next one replaces it here. On the first
    // call the pointer is null and the delete does nothing.
    delete _menu;
    _menu = new QMenu(this);
    _menu->setObjectName(QStringLiteral("list-actions-menu"));
    // Each entry keeps its own copy of the id. Tiles are reused by position, so setData may give
    // this tile another list while the menu is open, and the choice must still go to the list it
    // was opened for.
    const QString id = _data.id;
    const auto add = [this, &id](const QString& label, const char* value, const QString& key) {
        QAction* action = _menu->addAction(label);
        action->setObjectName(key);
        const QString chosen = QString::fromLatin1(value);
        connect(action, &QAction::triggered, this,
                [this, id, chosen] { emit actionChosen(id, chosen); });
    };
    // Both labels send the same "share" action; only the wording depends on who owns the list.
    add(_data.owner ? tr("Share") : tr("People"), shareAction, QStringLiteral("list-share"));
    if (_data.owner) {
        add(tr("Rename"), renameAction, QStringLiteral("list-rename"));
        add(tr("Delete"), deleteAction, QStringLiteral("list-delete"));
    }
    // Under the button it is right-aligned, like the app's main menu.
    _menu->popup(alignRight ? at - QPoint(_menu->sizeHint().width(), 0) : at);
}

void ListTile::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    // The release must still be inside the tile, so pressing and then dragging off it cancels the
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit opened(_data.id);
    }
}

void ListTile::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // Returning without the base handler leaves the key accepted; the base would pass it
            // on to the parent widgets.
            emit opened(_data.id);
            return;
        default:
            QFrame::keyPressEvent(event);
    }
}

void ListTile::contextMenuEvent(QContextMenuEvent* event) {
    if (!_data.actions) {
        QFrame::contextMenuEvent(event);
        return;
    }
    // A request from the keyboard has no useful pointer position, so the menu goes under the
    // button; a right click opens it at the pointer.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        showActions();
    } else {
        _popup(event->globalPos(), false);
    }
}

void ListTile::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    // The icons are made in a fixed colour and do not follow the palette by themselves.
    if (event->type() == QEvent::PaletteChange) {
        _paintIcons();
    }
}

void ListTile::paintEvent(QPaintEvent* event) {
    // The pointer and the keyboard focus tint the row, as in a list view (WA_Hover repaints).
    if (underMouse() || hasFocus()) {
        QColor tint = palette().color(QPalette::Highlight);
        // Out of 255, so focus tints at about 16% and hover at about 8%; focus wins when both
        // apply.
        tint.setAlpha(hasFocus() ? 40 : 20);
        // The temporary painter ends with this statement, before QFrame::paintEvent paints on the
        // same widget.
        QPainter(this).fillRect(rect(), tint);
    }
    QFrame::paintEvent(event);
}

void ListTile::_paintIcons() {
    const QColor color = palette().color(QPalette::WindowText);
    _icon->setPixmap(themedIcon(QStringLiteral("checklist"), color).pixmap(24, 24));
    _actions->setIcon(themedIcon(QStringLiteral("more_vert"), color));
}

}  // namespace velmora
