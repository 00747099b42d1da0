// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/shell/loading_body.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/async/detach.h"
#include "core/widgets/spinner.h"
#include "todo/features/offline/todo_sync.h"

namespace velmora {

LoadingBody::LoadingBody(TodoSync& sync, QWidget* parent)
    : QWidget(parent), _sync(&sync), _pages(new QStackedLayout(this)) {
    setObjectName(QStringLiteral("loading-body"));
    auto* waiting = new QWidget(this);
    auto* waitingLayout = new QVBoxLayout(waiting);
    waitingLayout->addWidget(new Spinner(36, waiting), 0, Qt::AlignCenter);
    _pages->addWidget(waiting);

    auto* failed = new QWidget(this);
    auto* failedLayout = new QVBoxLayout(failed);
    failedLayout->addStretch();
    _error = new QLabel(failed);
    _error->setObjectName(QStringLiteral("load-error"));
    _error->setAlignment(Qt::AlignCenter);
    _error->setWordWrap(true);
    failedLayout->addWidget(_error);
    auto* retry = new QPushButton(tr("Try again"), failed);
    retry->setObjectName(QStringLiteral("load-retry"));
    retry->setProperty("filled", true);
    connect(retry, &QPushButton::clicked, this, [this] {
        if (_sync) {
            detach(_sync->sync());
        }
    });
    failedLayout->addWidget(retry, 0, Qt::AlignCenter);
    failedLayout->addStretch();
    _pages->addWidget(failed);

    connect(&sync, &TodoSync::changed, this, &LoadingBody::_update);
    // Shows a state the engine reached before the connection was made.
    _update();
}

void LoadingBody::_update() {
    if (!_sync) {
        return;
    }
    const auto& error = _sync->loadError();
    if (error) {
        _error->setText(tr("Could not load your lists: ") + *error);
    }
    // Without an error the label keeps its old text, which is hidden with its page.
    _pages->setCurrentIndex(error ? 1 : 0);
}

}  // namespace velmora
