// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTimer>
#include <QWidget>

namespace velmora {

/// An indeterminate progress ring in the theme's primary colour.
class Spinner : public QWidget {
    Q_OBJECT

public:
    explicit Spinner(int diameter = 32, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {_diameter, _diameter}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int _diameter;
    int _angle = 0;
    QTimer _timer;
};

}  // namespace velmora
