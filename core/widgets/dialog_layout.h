// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace velmora {

/// The frame the task list's dialogs share: a title, a body that scrolls when the window is too
/// small for it, and a row of buttons at the bottom right.
class DialogLayout {
public:
    DialogLayout(QDialog* dialog, const QString& title);

    QVBoxLayout* body() const { return _body; }
    QWidget* bodyWidget() const { return _bodyWidget; }
    QLabel* heading() const { return _heading; }
    /// Adds a button at the end of the row; `filled` marks the main action.
    QPushButton* addButton(const QString& label, const QString& key, bool filled = false);
    /// Adds a button made elsewhere (a busy button, say) at the end of the row.
    QPushButton* addButton(QPushButton* button, const QString& key);

private:
    QDialog* _dialog;
    QLabel* _heading;
    QScrollArea* _scroll;
    QWidget* _bodyWidget;
    QVBoxLayout* _body;
    QHBoxLayout* _buttons;
};

/// A label for a message in the theme's error colour, hidden while it has no text.
class ErrorLabel : public QLabel {
    Q_OBJECT

public:
    ErrorLabel(const QString& key, QWidget* parent);
    void setMessage(const std::optional<QString>& message);

protected:
    void changeEvent(QEvent* event) override;

private:
    void _recolor();
};

/// A plain, word-wrapped text line.
QLabel* textLine(const QString& text, QWidget* parent);

}  // namespace velmora
