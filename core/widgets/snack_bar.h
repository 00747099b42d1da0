#pragma once

#include <QFrame>
#include <QString>

class QLabel;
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

    QString text() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SnackBar(QWidget* window);
    void _place();

    QLabel* _label;
    QTimer* _timer;
};

}  // namespace velmora
