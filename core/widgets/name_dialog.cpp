// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/widgets/name_dialog.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/widgets/open_dialog.h"

namespace velmora {

// Builds a small modal form for a single name and hands the trimmed result to a coroutine caller.
// The caller awaits ask, which creates the dialog, waits for openDialog to report how it closed,
// and reads the field only on acceptance. Each edit runs _update, which refreshes the counter and
// the action button. The button and the Enter key both refuse a blank name, so an accepted dialog
// carries some text.
NameDialog::NameDialog(NameDialogOptions options, QWidget* parent)
    : QDialog(parent), _options(std::move(options)) {
    setWindowTitle(_options.title);
    setModal(true);
    setMinimumWidth(360);
    auto* layout = new QVBoxLayout(this);
    // A title may quote a list's name.
    auto* title = new QLabel(_options.title, this);
    title->setTextFormat(Qt::PlainText);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    title->setFont(titleFont);
    layout->addWidget(title);
    layout->addSpacing(8);
    layout->addWidget(new QLabel(tr("Name"), this));
    _field = new QLineEdit(_options.initial, this);
    _field->setObjectName(_options.fieldKey);
    _field->setPlaceholderText(_options.hint);
    // The limit also cuts an initial text that is longer, so the counter starts at no more than
    // the maximum.
    _field->setMaxLength(_options.maxLength);
    _field->setAccessibleName(tr("Name"));
    layout->addWidget(_field);
    _counter = new QLabel(this);
    _counter->setAlignment(Qt::AlignRight);
    _counter->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(_counter);

    auto* buttons = new QDialogButtonBox(this);
    auto* cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    // An auto-default button becomes the dialog's default while it has the focus; switching that
    // off leaves the action button as the default.
    cancel->setAutoDefault(false);
    _action = buttons->addButton(_options.actionLabel, QDialogButtonBox::AcceptRole);
    _action->setObjectName(_options.actionKey);
    _action->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (!name().isEmpty()) {
            accept();
        }
    });
    layout->addWidget(buttons);
    connect(_field, &QLineEdit::textChanged, this, &NameDialog::_update);
    // The initial text was set before textChanged was connected, so the first state is computed
    // here, once both the counter and the button exist.
    _update();
    _field->setFocus();
}

QString NameDialog::name() const {
    return _field->text().trimmed();
}

void NameDialog::_update() {
    _action->setEnabled(!name().isEmpty());
    // Counts the untrimmed text, since that is what the field's limit applies to: two spaces
    // followed by "ab" show 4/100, while name() gives "ab".
    _counter->setText(QStringLiteral("%1/%2").arg(_field->text().size()).arg(_options.maxLength));
}

void NameDialog::keyPressEvent(QKeyEvent* event) {
    // Enter with a blank name does nothing rather than closing the dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!name().isEmpty()) {
            accept();
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

QCoro::Task<std::optional<QString>> NameDialog::ask(QWidget* parent, NameDialogOptions options) {
    auto* dialog = new NameDialog(std::move(options), parent);
    // Becomes null if the dialog is destroyed during the wait, for instance together with its
    // parent.
    QPointer<NameDialog> guard(dialog);
    const int result = co_await openDialog(dialog);
    // The dialog is deleted later, so its text can still be read here.
    if (!guard || result != QDialog::Accepted) {
        co_return std::nullopt;
    }
    co_return guard->name();
}

}  // namespace velmora
