// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/startup_error_page.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app_name.h"
#include "core/widgets/dialog_heading.h"

namespace velmora {

namespace {

// Lays out one column, centred vertically between two stretches: a heading, an explanation, the
// reason handed in, a hint and a Quit button. The three texts come from one helper, which wraps
// them, lets the mouse select them for copying and fixes the format to plain text, so that
// characters such as "<" in an error message show as they are instead of being read as markup.
QLabel* plainLabel(const QString& text, const QString& key, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(key);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

StartupErrorPage::StartupErrorPage(const QString& reason, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("startup-error"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->addStretch();
    layout->addWidget(dialogHeading(tr("%1 cannot open its data").arg(appName()), this));
    layout->addSpacing(12);
    layout->addWidget(plainLabel(
        tr("Your lists are kept in a file on this device, and it could not be opened. Nothing "
           "you change now could be saved, so the app does not start."),
        QStringLiteral("startup-error-text"), this));
    layout->addSpacing(8);
    // The reason is shown exactly as the caller gave it, without translation; the texts around it
    // go through tr().
    layout->addWidget(plainLabel(reason, QStringLiteral("startup-error-reason"), this));
    layout->addSpacing(8);
    layout->addWidget(plainLabel(tr("Close other copies of the app, check that the disk has room, "
                                    "then start it again."),
                                 QStringLiteral("startup-error-hint"), this));
    layout->addSpacing(16);
    auto* buttons = new QHBoxLayout;
    // The stretch takes the free width, so the button sits at the end of the row.
    buttons->addStretch();
    auto* quit = new QPushButton(tr("Quit"), this);
    quit->setObjectName(QStringLiteral("startup-error-quit"));
    quit->setDefault(true);
    // Quitting ends the event loop; the page offers no way on into the app.
    connect(quit, &QPushButton::clicked, this, [] { QCoreApplication::quit(); });
    buttons->addWidget(quit);
    layout->addLayout(buttons);
    layout->addStretch();
}

}  // namespace velmora
