// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTimer;

namespace velmora {

/// The transient message bar at the bottom of a window: one at a time, shown for four seconds.
class SnackBar : public QFrame {
    Q_OBJECT

public:
    static constexpr int shownMs = 4000;

    /// Shows `text` (as plain text) at the bottom of `context`'s window, replacing a bar shown
    /// there before.
    static SnackBar* showMessage(QWidget* context, const QString& text);
    /// `showMessage` with a button after the text ("Undo"): pressing it closes the bar and runs
    /// `action`. The bar stays while the pointer rests on it.
    static SnackBar* showMessage(QWidget* context, const QString& text, const QString& actionLabel,
                                 std::function<void()> action);

    /// Where the bar shown in `window` is, in the window's coordinates; none when none shows.
    static std::optional<QRect> shownIn(const QWidget* window);

    QString text() const;
    /// The action's button, or none.
    QPushButton* actionButton() const { return _button; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    explicit SnackBar(QWidget* window);
    void _place();
    void _runAction();

    QLabel* _label;
    QPushButton* _button = nullptr;
    QTimer* _timer;
    std::function<void()> _action;
};

}  // namespace velmora
