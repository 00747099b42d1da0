// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QPointer>
#include <QStackedLayout>
#include <QWidget>

namespace velmora {

class TodoSync;

/// What a screen shows while the engine's lists are not loaded: a spinner, or the reason the
/// load failed with "Try again".
class LoadingBody : public QWidget {
    Q_OBJECT

public:
    explicit LoadingBody(TodoSync& sync, QWidget* parent = nullptr);

private:
    void _update();

    QPointer<TodoSync> _sync;
    QStackedLayout* _pages;
    QLabel* _error;
};

}  // namespace velmora
