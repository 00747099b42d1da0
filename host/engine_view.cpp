// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/engine_view.h"
#include "core/async/detach.h"

#include <QTimer>
#include <QVBoxLayout>

#include "host/services/host_log.h"
#include "todo/main.h"

namespace velmora {

EngineView::EngineView(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

// root must not be null. The old root is deleted first, which also takes it out of the layout.
void EngineView::present(std::unique_ptr<QWidget> root) {
    delete _root;
    _root = root.release();
    _root->setParent(this);
    layout()->addWidget(_root);
    // setParent hides a widget, so it has to be shown again.
    _root->show();
}

void EngineView::start() {
    // Queued, so every service is registered before the library asks for one.
    QTimer::singleShot(0, this, [this] {
        detach(velmora::main(*this), [](const std::exception& e) {
            qCCritical(lcHost) << "the application could not start:" << e.what();
        });
    });
}

}  // namespace velmora
