// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <functional>

class QLabel;

namespace velmora {

/// The strip shown while the sync engine cannot reach the server.
class OfflineBanner : public QFrame {
    Q_OBJECT

public:
    explicit OfflineBanner(int pendingCount, QWidget* parent = nullptr);

    /// "You're offline. …" for `pendingCount` unsent changes.
    static QString textFor(int pendingCount);
    void setPendingCount(int pendingCount);

private:
    QLabel* _text;
};

/// The strip that tells a guest their lists stay on this device.
class GuestBanner : public QFrame {
    Q_OBJECT

public:
    explicit GuestBanner(std::function<void()> onSignIn, QWidget* parent = nullptr);
};

}  // namespace velmora
