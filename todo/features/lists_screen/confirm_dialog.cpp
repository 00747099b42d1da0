// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/lists_screen/confirm_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/theme/app_theme.h"
#include "core/widgets/open_dialog.h"

namespace velmora {

namespace {

// Builds a small question dialog and turns the way it closes into a bool. The button box sorts the
// two answers by role, its signals close the dialog, and the coroutine waits on openDialog for the
// result. Both texts go through plainLabel, which turns off rich text detection, so a list name
// such as "<b>x</b>" appears exactly as typed.
QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

}  // namespace

QCoro::Task<bool> confirm(QWidget* parent, ConfirmOptions options) {
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("confirm-dialog"));
    dialog->setWindowTitle(options.title);
    dialog->setMinimumWidth(360);
    dialog->setMaximumWidth(560);
    auto* layout = new QVBoxLayout(dialog);
    auto* title = plainLabel(options.title, dialog);
    QFont font = title->font();
    // Scales the inherited font, so a 10 pt base gives a 13 pt title.
    font.setPointSizeF(font.pointSizeF() * 1.3);
    title->setFont(font);
    layout->addWidget(title);
    layout->addSpacing(8);
    layout->addWidget(plainLabel(options.text, dialog));
    layout->addSpacing(8);
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* cancel = buttons->addButton(options.cancelLabel, QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("confirm-cancel"));
    QPushButton* yes = buttons->addButton(options.confirmLabel, QDialogButtonBox::AcceptRole);
    yes->setObjectName(options.confirmKey);
    yes->setProperty("filled", true);
    yes->setDefault(true);
    // The colours come from the palette the dialog has when it is built, so the button matches the
    // theme it opens under.
    if (options.destructive) {
        const AppTheme theme = themeOf(dialog->palette());
        yes->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; }")
                               .arg(theme.error.name(), theme.onError.name()));
    }
    // The button box only emits signals; without these two connections neither answer would close
    // the dialog.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Any result but Accepted counts as no.
    co_return co_await openDialog(dialog) == QDialog::Accepted;
}

}  // namespace velmora
