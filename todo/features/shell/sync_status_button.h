// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "core/providers/provider_container.h"
#include "todo/features/offline/sync_activity.h"

namespace velmora {

class TodoSync;

/// The sync status at the right of a screen's bar: an icon and the engine's status text (the
/// icon alone in a narrow bar). Clicking it syncs now; its tooltip names the account and the
/// server.
class SyncStatusButton : public QToolButton {
    Q_OBJECT

public:
    /// The current local time.
    using Clock = std::function<QDateTime()>;
    /// The line naming who is signed in, and where.
    using Account = std::function<QString()>;

    /// Bars narrower than this show the icon alone.
    static constexpr int kWideBar = 600;

    SyncStatusButton(TodoSync& sync, Account account, Clock clock = {}, QWidget* parent = nullptr);

    /// "Signed in as EMAIL on SERVER" from the session and the server in force.
    static QString accountOf(ProviderContainer& container);

    /// The whole status text; the button shows it on one line, cut to fit.
    QString statusText() const { return _text; }
    bool compact() const { return toolButtonStyle() == Qt::ToolButtonIconOnly; }
    /// Shows the engine's state as of now.
    void refresh();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void _applyIcon();
    void _showText();
    void _fitTo(int barWidth);

    QPointer<TodoSync> _sync;
    Account _account;
    Clock _clock;
    SyncActivity _activity;
    QString _text;
    QTimer _ticker;
    QTimer _spin;
    int _angle = 0;
};

}  // namespace velmora
