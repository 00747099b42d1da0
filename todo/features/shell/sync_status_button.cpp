// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/shell/sync_status_button.h"

#include <QEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QToolTip>

#include "auth/session/session_providers.h"
#include "core/api/api_providers.h"
#include "core/async/detach.h"
#include "core/theme/app_theme.h"
#include "core/widgets/icons.h"
#include "todo/features/offline/todo_sync.h"
#include "todo/features/shell/shell_log.h"

namespace velmora {

namespace {

// The button mirrors the sync engine's activity as an icon and a line of text. The engine's change
// signal and a slow ticker both lead to refresh(), which takes a new snapshot and touches the
// icon, the spin timer and the text only where they differ from what is shown. The snapshot stays
// in _activity, because the spin timer and palette changes redraw the icon from it between
// refreshes. The engine is held by a weak pointer: once it is gone, refreshes and clicks do
// nothing and the last state stays on screen.
constexpr int kIconSize = 20;
// A server's reason can be of any length; the bar shows its start, the tooltip all of it.
constexpr int kMaxTextWidth = 280;

// The order of the tests is the order of priority, since several flags can be set at once. Offline
// with 3 pending changes gives cloud_off, not upload, and a running sync hides an earlier failure.
QString iconNameOf(const SyncActivity& activity) {
    if (activity.guest) {
        return QStringLiteral("laptop");
    }
    if (activity.syncing) {
        return QStringLiteral("refresh");
    }
    if (activity.offline) {
        return QStringLiteral("cloud_off");
    }
    if (activity.failure) {
        return QStringLiteral("cloud_alert");
    }
    if (activity.pendingCount > 0) {
        return QStringLiteral("upload");
    }
    return QStringLiteral("cloud_done");
}

QIcon turned(const QIcon& icon, int angle) {
    QPixmap source = icon.pixmap(kIconSize, kIconSize);
    QPixmap result(source.size());
    // Set before the painter opens, so that it works in logical units. At a ratio of 2 the pixmap
    // is 40 pixels wide, yet the centre is still (10, 10).
    result.setDevicePixelRatio(source.devicePixelRatio());
    // A new pixmap starts with undefined content, which would show around the turned icon.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre(kIconSize / 2.0, kIconSize / 2.0);
    painter.translate(centre);
    painter.rotate(angle);
    painter.translate(-centre);
    painter.drawPixmap(0, 0, source);
    return QIcon(result);
}

}  // namespace

// An empty clock falls back to the system's local time; passing one lets a caller fix what "now"
// means.
SyncStatusButton::SyncStatusButton(TodoSync& sync, Account account, Clock clock, QWidget* parent)
    : QToolButton(parent),
      _sync(&sync),
      _account(std::move(account)),
      _clock(clock ? std::move(clock) : Clock(&QDateTime::currentDateTime)) {
    setObjectName(QStringLiteral("sync-status"));
    setAccessibleName(tr("Sync status"));
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(kIconSize, kIconSize));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(&sync, &TodoSync::changed, this, &SyncStatusButton::refresh);
    connect(this, &QToolButton::clicked, this, [this] {
        if (_sync) {
            // The click does not wait for the sync; a failure that arrives later ends up in the
            // log.
            detach(_sync->sync(), [](const std::exception& e) {
                qCWarning(lcShell) << "sync from the status failed:" << e.what();
            });
        }
    });
    // "N min ago" moves on by itself.
    _ticker.setInterval(15'000);
    connect(&_ticker, &QTimer::timeout, this, &SyncStatusButton::refresh);
    _ticker.start();
    _spin.setInterval(80);
    connect(&_spin, &QTimer::timeout, this, [this] {
        // Twelve steps of 30 degrees at 80 ms each make one turn in just under a second.
        _angle = (_angle + 30) % 360;
        _applyIcon();
    });
    if (parent) {
        // The width that matters is the parent's, not the button's own. The direct call covers the
        // time before the first resize event.
        parent->installEventFilter(this);
        _fitTo(parent->width());
    }
    refresh();
}

QString SyncStatusButton::accountOf(ProviderContainer& container) {
    const AuthState state = container.read(authProvider);
    if (!state.user) {
        return tr("Your lists are kept on this device only.");
    }
    return tr("Signed in as %1 on %2").arg(state.user->email(), container.read(apiBaseUrlProvider));
}

void SyncStatusButton::refresh() {
    if (!_sync) {
        return;
    }
    const SyncActivity activity = _sync->activity();
    const QString text = syncActivityText(activity, _clock());
    // Compared before _activity is overwritten, as the old icon name is derived from it.
    const bool iconChanged = iconNameOf(activity) != iconNameOf(_activity);
    _activity = activity;
    // Acts only when syncing starts or stops; starting a running timer again on each change would
    // keep putting off its next step.
    if (activity.syncing != _spin.isActive()) {
        _angle = 0;
        activity.syncing ? _spin.start() : _spin.stop();
    }
    // The first snapshot can give the same icon name as the default one, so a missing icon also
    // has to trigger the drawing.
    if (iconChanged || icon().isNull()) {
        _applyIcon();
    }
    if (text != _text) {
        _text = text;
        _showText();
        // Screen readers read the status with the control's name.
        setAccessibleDescription(text);
    }
}

// One line, cut to fit, with "&" shown as written rather than taken as a shortcut.
void SyncStatusButton::_showText() {
    // Line breaks become spaces first. Cutting comes before the "&" is doubled, so the width is
    // measured on what is seen and a pair is never split.
    const QString line =
        fontMetrics().elidedText(_text.simplified(), Qt::ElideRight, kMaxTextWidth);
    setText(QString(line).replace(QLatin1Char('&'), QStringLiteral("&&")));
}

void SyncStatusButton::_applyIcon() {
    const QIcon plain =
        themedIcon(iconNameOf(_activity), themeOf(palette()).onSurfaceVariant, kIconSize);
    setIcon(_activity.syncing ? turned(plain, _angle) : plain);
}

bool SyncStatusButton::event(QEvent* event) {
    // The text is set before the base class handles the event, because that is where the tooltip
    // is shown.
    if (event->type() == QEvent::ToolTip) {
        // Built when asked, so the account line is current and the session is read only then.
        setToolTip(_text + QLatin1Char('\n') + (_account ? _account() : QString()));
    }
    return QToolButton::event(event);
}

bool SyncStatusButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize) {
        _fitTo(static_cast<QResizeEvent*>(event)->size().width());
    }
    return QToolButton::eventFilter(watched, event);
}

// The icon is painted in a palette colour and the text is cut by font metrics, so neither follows
// a theme or font change by itself.
void SyncStatusButton::changeEvent(QEvent* event) {
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        _applyIcon();
    }
    if (event->type() == QEvent::FontChange) {
        _showText();
    }
}

// A bar of exactly kWideBar counts as wide: 600 shows the text, 599 the icon alone.
void SyncStatusButton::_fitTo(int barWidth) {
    setToolButtonStyle(barWidth < kWideBar ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
}

}  // namespace velmora
