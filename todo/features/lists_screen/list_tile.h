// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QMenu;
class QToolButton;

namespace velmora {

class ElidedLabel;

/// What one tile of the lists screen shows.
struct ListTileData {
    QString id;
    QString name;
    qsizetype toDo = 0;
    /// The user owns the list (may share, rename and delete it).
    bool owner = true;
    /// The tile has its actions menu (not for a guest).
    bool actions = true;

    /// "3 to do", with " · shared with you" for a list someone else owns.
    QString subtitle() const;
    bool operator==(const ListTileData& other) const = default;
};

/// One list on the lists screen: a checklist icon, the name, how many tasks are still to do and
/// the list's actions menu. Clicking it (or Enter) opens the list.
class ListTile : public QFrame {
    Q_OBJECT

public:
    static constexpr const char* shareAction = "share";
    static constexpr const char* renameAction = "rename";
    static constexpr const char* deleteAction = "delete";

    explicit ListTile(QWidget* parent = nullptr);

    const ListTileData& data() const { return _data; }
    void setData(const ListTileData& data);
    /// Opens the actions menu under its button.
    void showActions();
    /// The actions menu while it is open.
    QMenu* actionsMenu() const { return _menu; }

signals:
    void opened(const QString& listId);
    /// The actions menu is about to open.
    void actionsOpening();
    /// An entry of the actions menu was chosen: "share", "rename" or "delete".
    void actionChosen(const QString& listId, const QString& action);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void _popup(const QPoint& at, bool alignRight);
    void _paintIcons();

    ListTileData _data;
    bool _hasData = false;
    ElidedLabel* _title;
    ElidedLabel* _subtitle;
    QToolButton* _actions;
    QMenu* _menu = nullptr;
    QLabel* _icon;
};

}  // namespace velmora
