// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <memory>

namespace Ui {
class MainWindow;
}

namespace velmora {

class EngineView;

/// The single window of the program; its frame, title and style come from main_window.ui.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    EngineView& engineView() { return *_engine; }

private:
    void _awakeFromUi();

    std::unique_ptr<Ui::MainWindow> _ui;
    EngineView* _engine = nullptr;
};

}  // namespace velmora
