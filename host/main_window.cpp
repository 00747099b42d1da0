// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/main_window.h"

#include "host/engine_view.h"
#include "host/register_generated_plugins.h"
#include "ui_main_window.h"

namespace velmora {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), _ui(new Ui::MainWindow) {
    _ui->setupUi(this);
    _awakeFromUi();
}

MainWindow::~MainWindow() = default;

void MainWindow::_awakeFromUi() {
    _engine = new EngineView(this);
    const QRect frame = geometry();
    setCentralWidget(_engine);
    // Taking the engine's view must not change the frame the interface file gave.
    setGeometry(frame);
    registerGeneratedPlugins(_engine->registry());
    _engine->start();
}

}  // namespace velmora
