// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_editor/task_dialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/widgets/open_dialog.h"

namespace velmora {

namespace {

// Asks the user three questions, each as a coroutine: where to move a task, whether to delete it
// and whether to discard edits. Each one builds a dialog, waits for openDialog() and turns the
// outcome into a value. Moving hands its choice over through shared storage, while the other two
// compare the result code with Accepted. Leaving a dialog without an answer therefore gives
// nothing or false.
QLabel* headingLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 1.3);
    label->setFont(font);
    return label;
}

// Button texts treat "&" as a mnemonic; a name is shown as typed.
QString buttonText(const QString& text) {
    // "Tom & Ann" becomes "Tom && Ann", which the button draws with a single "&".
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
}

}  // namespace

QCoro::Task<std::optional<TodoList>> chooseMoveTarget(QWidget* parent, QList<TodoList> targets) {
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("move-dialog"));
    dialog->setWindowTitle(QObject::tr("Move to"));
    dialog->setMinimumWidth(320);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(headingLabel(QObject::tr("Move to"), dialog));
    auto* scroll = new QScrollArea(dialog);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* options = new QWidget(scroll);
    auto* column = new QVBoxLayout(options);
    column->setContentsMargins(0, 0, 0, 0);
    // Shared between this coroutine and the click handlers, so the choice can be read after the
    // wait whatever has become of the dialog. It stays empty until an option is clicked.
    auto chosen = std::make_shared<std::optional<TodoList>>();
    for (const TodoList& target : targets) {
        auto* option = new QPushButton(buttonText(target.name()), options);
        option->setObjectName(QStringLiteral("move-to-") + target.id());
        option->setFlat(true);
        // The plain name is given here because the button's own text may contain doubled
        // ampersands.
        option->setAccessibleName(target.name());
        option->setStyleSheet(QStringLiteral("text-align: left;"));
        // `target` is captured as a copy, since the loop's reference is of no use by the time of
        // the click. The choice is stored before accept(), which ends the wait.
        QObject::connect(option, &QPushButton::clicked, dialog, [dialog, chosen, target] {
            *chosen = target;
            dialog->accept();
        });
        column->addWidget(option);
    }
    // Takes up the spare height, so a few options stay together at the top.
    column->addStretch(1);
    scroll->setWidget(options);
    layout->addWidget(scroll, 1);
    // The result code is not needed: only a click fills `chosen`.
    co_await openDialog(dialog);
    co_return *chosen;
}

QCoro::Task<bool> confirmDeleteTask(QWidget* parent, QString name) {
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("delete-task-dialog"));
    dialog->setWindowTitle(QObject::tr("Delete this task?"));
    dialog->setMinimumWidth(360);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(headingLabel(QObject::tr("Delete this task?"), dialog));
    auto* content = new QLabel(name, dialog);
    // A name containing "<b>" is shown with those characters, not in bold.
    content->setTextFormat(Qt::PlainText);
    content->setWordWrap(true);
    content->setObjectName(QStringLiteral("delete-task-name"));
    layout->addWidget(content);
    auto* buttons = new QDialogButtonBox(dialog);
    // The roles decide which signal a click sends: RejectRole leads to reject() and so to false,
    // AcceptRole to accept() and true. The button box also uses them to place the buttons in the
    // platform's order.
    auto* cancel = buttons->addButton(QObject::tr("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel-delete-task"));
    auto* remove = buttons->addButton(QObject::tr("Delete"), QDialogButtonBox::AcceptRole);
    remove->setObjectName(QStringLiteral("confirm-delete-task"));
    // Deleting is never what Enter does by accident.
    cancel->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Escape and closing the window do not give Accepted, so they count as "Cancel".
    co_return co_await openDialog(dialog) == QDialog::Accepted;
}

// isNew changes only the wording of the question; the buttons and the result are the same.
QCoro::Task<bool> confirmDiscard(QWidget* parent, bool isNew) {
    const QString title =
        isNew ? QObject::tr("Discard this task?") : QObject::tr("Discard your changes?");
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("discard-dialog"));
    dialog->setWindowTitle(title);
    dialog->setMinimumWidth(320);
    auto* layout = new QVBoxLayout(dialog);
    // Room between the question and its answers, so neither button is pressed by a slip.
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(20);
    layout->addWidget(headingLabel(title, dialog));
    auto* buttons = new QDialogButtonBox(dialog);
    auto* keep = buttons->addButton(QObject::tr("Keep editing"), QDialogButtonBox::RejectRole);
    keep->setObjectName(QStringLiteral("keep-editing"));
    auto* discard = buttons->addButton(QObject::tr("Discard"), QDialogButtonBox::AcceptRole);
    discard->setObjectName(QStringLiteral("confirm-discard"));
    // What was typed is never thrown away by an Enter or Escape too many.
    keep->setDefault(true);
    // The default alone is not enough: an auto-default button that has the focus takes Enter
    // before the default one does.
    keep->setFocus();
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    co_return co_await openDialog(dialog) == QDialog::Accepted;
}

}  // namespace velmora
