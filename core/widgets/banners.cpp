// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/widgets/banners.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "core/widgets/icons.h"

namespace velmora {

namespace {
// Shared frame of both strips; `key` becomes the object name. The background role has a visible
// effect only with autoFillBackground on, since a plain child widget otherwise lets its parent
// show through.
QHBoxLayout* stripLayout(QFrame* strip, const QString& key) {
    strip->setObjectName(key);
    strip->setAutoFillBackground(true);
    strip->setBackgroundRole(QPalette::AlternateBase);
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(8);
    return layout;
}
}  // namespace

OfflineBanner::OfflineBanner(int pendingCount, QWidget* parent) : QFrame(parent) {
    auto* layout = stripLayout(this, QStringLiteral("offline-banner"));
    auto* icon = new QLabel(this);
    icon->setPixmap(
        themedIcon(QStringLiteral("cloud_off"), palette().color(QPalette::WindowText), 18)
            .pixmap(18, 18));
    layout->addWidget(icon);
    _text = new QLabel(this);
    _text->setWordWrap(true);
    layout->addWidget(_text, 1);
    // Must come after _text is created, because it writes into that label.
    setPendingCount(pendingCount);
}

// Zero has its own sentence without a number; otherwise 1 gives "1 change" and 3 gives "3
// changes".
QString OfflineBanner::textFor(int pendingCount) {
    if (pendingCount == 0) {
        return tr("You're offline. Changes will sync when you reconnect.");
    }
    // Each arg() call fills the lowest marker still left, so the count has to come before the
    // noun.
    return tr("You're offline. %1 %2 will sync when you reconnect.")
        .arg(pendingCount)
        .arg(pendingCount == 1 ? tr("change") : tr("changes"));
}

void OfflineBanner::setPendingCount(int pendingCount) {
    _text->setText(textFor(pendingCount));
    // The accessible name is set along with the text, so that a screen reader doesn't announce an
    // old count.
    setAccessibleName(_text->text());
}

GuestBanner::GuestBanner(std::function<void()> onSignIn, QWidget* parent) : QFrame(parent) {
    auto* layout = stripLayout(this, QStringLiteral("guest-banner"));
    auto* text = new QLabel(
        QStringLiteral(
            "Your lists are only on this device. Sign in to keep them on all your devices."),
        this);
    text->setWordWrap(true);
    layout->addWidget(text, 1);
    auto* signIn = new QPushButton(tr("Sign in"), this);
    signIn->setObjectName(QStringLiteral("guest-sign-in"));
    signIn->setFlat(true);
    signIn->setCursor(Qt::PointingHandCursor);
    // The lambda holds its own copy of the callback, which lives as long as the connection.
    // `onSignIn` must not be empty: calling an empty std::function throws.
    QObject::connect(signIn, &QPushButton::clicked, this, [onSignIn] { onSignIn(); });
    layout->addWidget(signIn);
}

}  // namespace velmora
