// SPDX-License-Identifier: GPL-3.0-or-later
#include "auth/screens/guest_warning.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

namespace {
// Lays out the page shown before someone goes on without an account: a heading, three consequences
// and three buttons. The widget decides nothing itself; each button runs the callback it was
// given, so the screen that creates it chooses where the buttons lead.
QPushButton* textButton(const QString& label, const QString& key, QWidget* parent) {
    auto* button = new QPushButton(label, parent);
    button->setObjectName(key);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}
}  // namespace

// The callbacks are copied into the click handlers and called without a test, so all three must
// hold a function: calling an empty std::function throws std::bad_function_call. The connections
// end with this widget.
GuestWarning::GuestWarning(std::function<void()> onContinue, std::function<void()> onCreateAccount,
                           std::function<void()> onLogin, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("guest-warning"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* heading = new QLabel(tr("When you skip creating an account"), this);
    QFont font = heading->font();
    // Scales with the font in force: 10 points become 12.5.
    font.setPointSizeF(font.pointSizeF() * 1.25);
    font.setBold(true);
    heading->setFont(font);
    heading->setWordWrap(true);
    layout->addWidget(heading);
    layout->addSpacing(12);
    // QT_TR_NOOP only marks the literals for translation; tr() in the loop looks them up when the
    // widget is built, in the language then installed.
    static const char* const sentences[] = {
        QT_TR_NOOP(
            "Your data will live only on this device. It will not be backed up to the cloud."),
        QT_TR_NOOP("You won't be able to sync your lists between devices."),
        QT_TR_NOOP("You won't be able to share your lists with other people.")};
    for (const char* sentence : sentences) {
        auto* row = new QLabel(QStringLiteral("•  ") + tr(sentence), this);
        row->setWordWrap(true);
        layout->addWidget(row);
        layout->addSpacing(8);
    }
    // Adds to the 8 after the last sentence, so 16 separate the text from the button.
    layout->addSpacing(8);
    auto* go = new QPushButton(tr("Continue"), this);
    go->setObjectName(QStringLiteral("guest-continue"));
    go->setProperty("filled", true);
    go->setMinimumHeight(40);
    connect(go, &QPushButton::clicked, this, [onContinue] { onContinue(); });
    layout->addWidget(go);
    auto* create =
        textButton(tr("Create an account"), QStringLiteral("guest-create-account"), this);
    connect(create, &QPushButton::clicked, this, [onCreateAccount] { onCreateAccount(); });
    layout->addWidget(create);
    auto* login =
        textButton(tr("Log in with an existing account"), QStringLiteral("guest-login"), this);
    connect(login, &QPushButton::clicked, this, [onLogin] { onLogin(); });
    layout->addWidget(login);
}

}  // namespace velmora
