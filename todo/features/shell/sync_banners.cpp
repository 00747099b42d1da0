// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/shell/sync_banners.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/widgets/banners.h"
#include "todo/features/offline/todo_sync.h"

namespace velmora {

namespace {

QFrame* noticeBand(const QString& text, std::function<void()> onDismiss, QWidget* parent) {
    auto* band = new QFrame(parent);
    band->setObjectName(QStringLiteral("sync-notice"));
    // A plain frame does not paint its Window colour without this.
    band->setAutoFillBackground(true);
    QPalette colours = band->palette();
    // Both colours derive from BrightText, which stays unchanged in between. Pure red gives a pale
    // pink band, and text of a dark red near 255 / 1.6 = 159.
    colours.setColor(QPalette::Window, colours.color(QPalette::BrightText).lighter(185));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::BrightText).darker(160));
    band->setPalette(colours);
    auto* layout = new QHBoxLayout(band);
    layout->setContentsMargins(16, 8, 8, 8);
    // Notices name tasks and lists as their owners typed them.
    auto* label = new QLabel(text, band);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    layout->addWidget(label, 1);
    auto* close = new QToolButton(band);
    close->setObjectName(QStringLiteral("sync-notice-dismiss"));
    close->setText(QStringLiteral("✕"));
    // A free function has no tr of its own, so it borrows the translation context of SyncBanners.
    close->setToolTip(SyncBanners::tr("Dismiss"));
    close->setAccessibleName(SyncBanners::tr("Dismiss"));
    close->setAutoRaise(true);
    QObject::connect(close, &QToolButton::clicked, band, [onDismiss] { onDismiss(); });
    layout->addWidget(close);
    return band;
}

}  // namespace

SyncStatus SyncStatus::of(const TodoSync& sync) {
    // The values are matched by position, so their order has to follow SyncStatus.
    return {sync.isGuest(), sync.offline(), sync.pendingCount(), sync.notice()};
}

SyncBanners::SyncBanners(TodoSync& sync, std::function<void()> onSignIn, QWidget* parent)
    : QWidget(parent),
      _sync(&sync),
      _onSignIn(std::move(onSignIn)),
      _layout(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("sync-banners"));
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(0);
    connect(&sync, &TodoSync::changed, this, [this] {
        if (_sync) {
            showStatus(SyncStatus::of(*_sync));
        }
    });
    showStatus(SyncStatus::of(sync));
}

void SyncBanners::_clear() {
    // takeAt gives up the layout item but leaves its widget a child of this one, so both are
    // deleted. It returns null once the layout is empty, which ends the loop.
    while (QLayoutItem* item = _layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void SyncBanners::showStatus(const SyncStatus& status) {
    if (_shown == status) {
        return;
    }
    _shown = status;
    _clear();
    if (status.guest) {
        _layout->addWidget(new GuestBanner(_onSignIn, this));
    }
    if (status.offline) {
        _layout->addWidget(new OfflineBanner(static_cast<int>(status.pendingCount), this));
    }
    if (status.notice) {
        QPointer<TodoSync> sync = _sync;
        _layout->addWidget(noticeBand(
            *status.notice,
            [sync] {
                if (sync) {
                    sync->dismissNotice();
                }
            },
            this));
    }
    // With no banner the widget hides, so a surrounding layout reserves no room for it.
    setVisible(_layout->count() > 0);
}

}  // namespace velmora
