// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace velmora {

class TodoSync;

/// What the banners show of the engine's situation.
struct SyncStatus {
    bool guest = false;
    bool offline = false;
    qsizetype pendingCount = 0;
    std::optional<QString> notice;

    static SyncStatus of(const TodoSync& sync);
    bool operator==(const SyncStatus& other) const = default;
};

/// The banners above a screen: guest use, offline with the unsent count, and the engine's
/// notice with a button to dismiss it. Redrawn whenever the engine changes.
class SyncBanners : public QWidget {
    Q_OBJECT

public:
    SyncBanners(TodoSync& sync, std::function<void()> onSignIn, QWidget* parent = nullptr);

    /// Shows the banners for `status`; dismissing the notice calls `onDismiss`.
    void showStatus(const SyncStatus& status);

private:
    void _clear();

    QPointer<TodoSync> _sync;
    std::function<void()> _onSignIn;
    QVBoxLayout* _layout;
    std::optional<SyncStatus> _shown;
};

}  // namespace velmora
