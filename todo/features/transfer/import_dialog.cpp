// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/transfer/import_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/async/detach.h"
#include "core/base/errors.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/dialog_fit.h"
#include "core/widgets/dialog_layout.h"
#include "core/widgets/icons.h"
#include "core/widgets/open_dialog.h"
#include "core/widgets/provider_scope.h"
#include "todo/features/transfer/export_dialog.h"

namespace velmora {

namespace {

// Asks for task data, pasted or from a file, and runs the given routine on it. A chosen file takes
// the place of the paste field: _showFile() swaps the two, and _update() decides whether Import
// can be pressed. Opening a file and importing follow one pattern: set busy, await, check that the
// dialog still exists, clear busy, then show the failure or take the result. showImportDialog()
// hands the accepted result to its caller, and showImportSummary() presents such a result in a
// second dialog.
std::shared_ptr<TaskFiles> filesFor(QWidget* screen) {
    if (ProviderContainer* container = ProviderScope::containerOf(screen)) {
        return container->read(taskFilesProvider);
    }
    return std::make_shared<DeviceTaskFiles>(nullptr);
}

constexpr int kWidth = 480;

int lineHeight(const QWidget* widget) {
    return widget->fontMetrics().lineSpacing();
}

}  // namespace

ImportDialog::ImportDialog(std::shared_ptr<TaskFiles> files, ImportRoutine routine, QWidget* parent)
    : QDialog(parent), _files(std::move(files)), _routine(std::move(routine)) {
    setObjectName(QStringLiteral("import-dialog"));
    setModal(true);
    setMinimumWidth(320);
    DialogLayout frame(this, tr("Import"));
    QWidget* body = frame.bodyWidget();
    frame.body()->addWidget(
        textLine(tr("Adds tasks exported from Velmora to this list. Tasks already in it are "
                    "skipped."),
                 body));

    _paste = new QPlainTextEdit(body);
    _paste->setObjectName(QStringLiteral("import-text"));
    _paste->setPlaceholderText(tr("Paste data to import here"));
    _paste->setAccessibleName(tr("Paste data to import here"));
    // Tab moves on to the next control instead of typing a tab, so the field does not trap
    // keyboard users.
    _paste->setTabChangesFocus(true);
    // Frame and document margin count at both top and bottom. With a frame of 1, a margin of 4 and
    // lines of 17, margins is 10 and the field is between 112 and 146 high.
    const int margins = 2 * (_paste->frameWidth() + int(_paste->document()->documentMargin()));
    // Room to see what was pasted: six lines at least, up to eight before it scrolls.
    _paste->setMinimumHeight(6 * lineHeight(_paste) + margins);
    _paste->setMaximumHeight(8 * lineHeight(_paste) + margins);
    frame.body()->addWidget(_paste);

    _fileRow = new QWidget(body);
    _fileRow->setObjectName(QStringLiteral("import-file"));
    auto* row = new QHBoxLayout(_fileRow);
    row->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(_fileRow);
    icon->setPixmap(
        themedIcon(QStringLiteral("sticky_note"), palette().color(QPalette::Text)).pixmap(24, 24));
    row->addWidget(icon);
    _fileName = new QLabel(_fileRow);
    _fileName->setObjectName(QStringLiteral("import-file-name"));
    // A file name is arbitrary text; without this, a name with tags in it could be rendered as
    // rich text.
    _fileName->setTextFormat(Qt::PlainText);
    _fileName->setWordWrap(true);
    row->addWidget(_fileName, 1);
    _clear = new QToolButton(_fileRow);
    _clear->setObjectName(QStringLiteral("import-clear"));
    _clear->setToolTip(tr("Remove the file"));
    _clear->setAccessibleName(tr("Remove the file"));
    _clear->setAutoRaise(true);
    _clear->setIcon(themedIcon(QStringLiteral("close"), palette().color(QPalette::Text)));
    row->addWidget(_clear);
    frame.body()->addWidget(_fileRow);

    _choose = new QPushButton(themedIcon(QStringLiteral("upload"), palette().color(QPalette::Text)),
                              tr("Choose a file"), body);
    _choose->setObjectName(QStringLiteral("import-choose"));
    // Push buttons in a dialog are auto-default, so Enter could otherwise open the file chooser.
    _choose->setAutoDefault(false);
    frame.body()->addWidget(_choose, 0, Qt::AlignLeft);

    _error = new ErrorLabel(QStringLiteral("import-error"), body);
    frame.body()->addWidget(_error);
    frame.body()->addStretch(1);

    _cancel = frame.addButton(tr("Cancel"), QStringLiteral("import-cancel"));
    _ok = new BusyButton(tr("Import"), this);
    _ok->setMinimumWidth(_ok->sizeHint().width());
    frame.addButton(_ok, QStringLiteral("import-ok"));

    connect(_paste, &QPlainTextEdit::textChanged, this, [this] {
        _error->setMessage(std::nullopt);
        _update();
    });
    // Pasted text was only hidden, so it is back in the field when the file is removed.
    connect(_clear, &QToolButton::clicked, this, [this] {
        _file.reset();
        _showFile();
    });
    connect(_choose, &QPushButton::clicked, this, [this] { detach(_chooseFile()); });
    connect(_cancel, &QPushButton::clicked, this, &ImportDialog::reject);
    connect(_ok, &QPushButton::clicked, this, [this] { detach(_import()); });
    // Comes after the widgets are built, because it reaches the paste field, the file row and the
    // Import button, which must exist by now.
    _showFile();
    _paste->setFocus();
    fitDialogToContent(this, kWidth);
}

// Cancel, Escape and the window's close button all arrive here, so one check holds the dialog
// open.
void ImportDialog::reject() {
    // The routine's result must not land in a dialog that is gone.
    if (!_busy) {
        QDialog::reject();
    }
}

void ImportDialog::_showFile() {
    _paste->setVisible(!_file);
    _fileRow->setVisible(_file.has_value());
    _fileName->setText(_file ? _file->name : QString());
    _update();
}

void ImportDialog::_update() {
    // A chosen file counts even when its text is empty, while pasted text needs something besides
    // white space.
    const bool ready = _file || !_paste->toPlainText().trimmed().isEmpty();
    _ok->setEnabled(ready && !_busy);
}

QCoro::Task<void> ImportDialog::_chooseFile() {
    QPointer<ImportDialog> self(this);
    std::shared_ptr<TaskFiles> files = _files;
    _setBusy(true);
    std::optional<TaskFile> chosen;
    std::optional<QString> failure;
    try {
        chosen = co_await files->open();
    } catch (const FormatException&) {
        failure = tr("That file is not text.");
    } catch (const std::exception& error) {
        failure = tr("Could not open a file: ") + userMessage(error) + QLatin1Char('\n') +
                  tr("Pasting still works.");
    }
    if (!self) {
        co_return;
    }
    _setBusy(false);
    if (failure) {
        _error->setMessage(failure);
    } else if (chosen) {
        // Reached only with a real choice. After a failure or no choice, an earlier file or pasted
        // text stays as it was.
        _file = std::move(chosen);
        _error->setMessage(std::nullopt);
        _showFile();
    }
}

QCoro::Task<void> ImportDialog::_import() {
    QPointer<ImportDialog> self(this);
    // Read before the wait, and the file wins over any hidden pasted text.
    const QString text = _file ? _file->text : _paste->toPlainText();
    // A local copy keeps the callable alive while its coroutine runs: a lambda coroutine reads its
    // captures from the lambda object, and _routine goes with the dialog.
    ImportRoutine routine = _routine;
    _setBusy(true);
    std::optional<ImportResult> result;
    std::optional<QString> failure;
    try {
        result = co_await routine(text);
    } catch (const std::exception& error) {
        failure = userMessage(error);
    }
    if (!self) {
        co_return;
    }
    _setBusy(false);
    if (failure) {
        _error->setMessage(failure);
        co_return;
    }
    // Stored before accept(), since showImportDialog() reads it once the dialog has closed.
    _result = std::move(result);
    accept();
}

void ImportDialog::_setBusy(bool busy) {
    _busy = busy;
    _choose->setEnabled(!busy);
    _clear->setEnabled(!busy);
    _cancel->setEnabled(!busy);
    _paste->setReadOnly(busy);
    // Asks for the enabled state before _update() turns the button off. Choosing a file with
    // nothing pasted therefore does not mark Import as busy.
    _ok->setBusy(busy && _ok->isEnabled());
    _update();
}

// The first line is there even when nothing was added; the others appear only above zero. One
// added, two skipped and none shortened gives "1 task imported." and a line starting with "2
// skipped".
QString importSummaryText(const ImportResult& result) {
    QStringList lines{_tasks(int(result.added.size())) + QObject::tr(" imported.")};
    if (result.skipped > 0) {
        lines << QString::number(result.skipped) +
                     QObject::tr(
                         " skipped: already in the list, deleted, without a name, or not "
                         "readable.");
    }
    if (result.shortened > 0) {
        lines << QString::number(result.shortened) +
                     QObject::tr(" shortened to fit the length limits.");
    }
    return lines.join(QLatin1Char('\n'));
}

QCoro::Task<std::optional<ImportResult>> showImportDialog(QWidget* screen, ImportRoutine routine) {
    auto* dialog = new ImportDialog(filesFor(screen), std::move(routine), screen->window());
    QPointer<ImportDialog> guard(dialog);
    const int code = co_await openDialog(dialog);
    // A dialog that was cancelled, or destroyed during the wait, gives no result.
    if (code != QDialog::Accepted || !guard) {
        co_return std::nullopt;
    }
    co_return guard->result();
}

QCoro::Task<void> showImportSummary(QWidget* screen, ImportResult result) {
    auto* dialog = new QDialog(screen->window());
    dialog->setObjectName(QStringLiteral("import-summary"));
    dialog->setModal(true);
    dialog->setMinimumWidth(320);
    DialogLayout frame(dialog, QObject::tr("Import complete"));
    QLabel* text = textLine(importSummaryText(result), frame.bodyWidget());
    text->setObjectName(QStringLiteral("import-summary-text"));
    frame.body()->addWidget(text);
    QPushButton* ok = frame.addButton(QObject::tr("OK"), QStringLiteral("import-summary-ok"), true);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    // Nothing is touched after this wait, so no guard pointer is needed.
    co_await openDialog(dialog);
}

}  // namespace velmora
