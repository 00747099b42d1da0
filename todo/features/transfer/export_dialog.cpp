// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/transfer/export_dialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "core/async/detach.h"
#include "core/base/errors.h"
#include "core/widgets/dialog_fit.h"
#include "core/widgets/dialog_layout.h"
#include "core/widgets/open_dialog.h"
#include "core/widgets/provider_scope.h"
#include "core/widgets/snack_bar.h"
#include "todo/features/tasks/task_transfer.h"

namespace velmora {

namespace {

// Offers a list's tasks as transfer text to copy or save, and reports the outcome after closing.
// The constructor builds the widgets and settles the file name; the text is made once by _text()
// and shared by copying and saving. Success sets _outcome and then accepts the dialog, and
// showExportDialog() reads it from there. A failure goes to the error label and leaves the dialog
// open, so the other way can still be tried.
constexpr int kKeepsEverything = 36500;

// Inside a provider scope the container decides which implementation is used; a screen without one
// gets the device's own files.
std::shared_ptr<TaskFiles> filesFor(QWidget* screen) {
    if (ProviderContainer* container = ProviderScope::containerOf(screen)) {
        return container->read(taskFilesProvider);
    }
    return std::make_shared<DeviceTaskFiles>(nullptr);
}

}  // namespace

// Only exactly 1 is singular, so 0 gives "0 tasks". The import summary uses this too.
QString _tasks(int count) {
    return count == 1 ? QObject::tr("1 task") : QString::number(count) + QObject::tr(" tasks");
}

QString exportFileName(const QString& listName, const QDateTime& now) {
    static const QRegularExpression others(QStringLiteral("[^a-z0-9]+"));
    static const QRegularExpression ends(QStringLiteral("^-+|-+$"));
    QString slug = listName.toLower();
    // Each run of other characters becomes one hyphen: "Été & Home!" turns into "-t-home-", and
    // stripping the ends leaves "t-home". A name with no ASCII letter or digit ends up empty and
    // falls back to "tasks".
    slug.replace(others, QStringLiteral("-"));
    slug.remove(ends);
    if (slug.isEmpty()) {
        slug = QStringLiteral("tasks");
    }
    return QStringLiteral("velmora-%1-%2.json").arg(slug, now.date().toString(Qt::ISODate));
}

ExportDialog::ExportDialog(std::shared_ptr<TaskFiles> files, std::optional<int> historyDays,
                           const QString& listName, const QDateTime& now, QList<Task> tasks,
                           QWidget* parent)
    : QDialog(parent),
      _files(std::move(files)),
      _fileName(exportFileName(listName, now)),
      _listTasks(std::move(tasks)),
      _error(nullptr) {
    setObjectName(QStringLiteral("export-dialog"));
    setModal(true);
    setMinimumWidth(360);
    DialogLayout frame(this, tr("Export"));
    QWidget* body = frame.bodyWidget();
    auto* count = textLine(_tasks(int(_listTasks.size())) + tr(" in this list."), body);
    count->setObjectName(QStringLiteral("export-count"));
    frame.body()->addWidget(count);
    // No limit given, or one of 36500 days or more, shows no note; a limit of 30 does.
    if (historyDays && *historyDays < kKeepsEverything) {
        auto* note = textLine(tr("Tasks completed more than ") + QString::number(*historyDays) +
                                  tr(" days ago may be missing. To include them, keep more "
                                     "completed tasks in Settings."),
                              body);
        note->setObjectName(QStringLiteral("export-note"));
        note->setForegroundRole(QPalette::PlaceholderText);
        frame.body()->addWidget(note);
    }
    _error = new ErrorLabel(QStringLiteral("export-error"), body);
    frame.body()->addWidget(_error);
    frame.body()->addStretch(1);

    QPushButton* close = frame.addButton(tr("Close"), QStringLiteral("export-close"));
    QPushButton* copy = frame.addButton(tr("Copy"), QStringLiteral("export-copy"));
    QPushButton* save = frame.addButton(tr("Save file"), QStringLiteral("export-save"), true);
    _buttons = {close, copy, save};
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(copy, &QPushButton::clicked, this, &ExportDialog::_copy);
    connect(save, &QPushButton::clicked, this, [this] { detach(_save()); });
    fitDialogToContent(this, 480);
}

// Computed on first use: a dialog closed at once costs nothing.
const QString& ExportDialog::_text() {
    // An optional rather than a test for an empty string, so even an empty text counts as made.
    // The member is not reset, so the returned reference lasts as long as the dialog.
    if (!_exportText) {
        _exportText = exportTasks(_listTasks);
    }
    return *_exportText;
}

void ExportDialog::_copy() {
    const QString& text = _text();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(text);
    // The clipboard reports no failure; reading it back is the only way to know it took the text.
    if (clipboard->text() != text) {
        _error->setMessage(tr("Could not copy: ") + tr("The clipboard did not take the text."));
        return;
    }
    // Set before accept(), because showExportDialog() shows a message only for an accepted dialog
    // with an outcome.
    _outcome = tr("Copied ") + _tasks(int(_listTasks.size()));
    accept();
}

QCoro::Task<void> ExportDialog::_save() {
    QPointer<ExportDialog> self(this);
    // What the save needs is copied before the wait, as the dialog can be destroyed while the file
    // is written.
    std::shared_ptr<TaskFiles> files = _files;
    const QString fileName = _fileName;
    const QString text = _text();
    _setBusy(true);
    std::optional<QString> failure;
    bool saved = false;
    try {
        saved = co_await files->save(fileName, text);
    } catch (const std::exception& error) {
        // Only noted here; touching the error label has to wait until the dialog is known to
        // exist.
        failure = userMessage(error);
    }
    if (!self) {
        co_return;
    }
    _setBusy(false);
    // A save that gives false without an exception passes both branches: the dialog stays open
    // with its buttons enabled and no new message.
    if (failure) {
        _error->setMessage(tr("Could not save the file: ") + *failure + QLatin1Char('\n') +
                           tr("Copying still works."));
    } else if (saved) {
        _outcome = tr("Exported ") + _tasks(int(_listTasks.size()));
        accept();
    }
}

void ExportDialog::_setBusy(bool busy) {
    for (QPushButton* button : _buttons) {
        button->setEnabled(!busy);
    }
}

QCoro::Task<void> showExportDialog(QWidget* screen, std::optional<int> historyDays,
                                   QString listName, QDateTime now, QList<Task> tasks) {
    QPointer<QWidget> context(screen);
    auto* dialog = new ExportDialog(filesFor(screen), historyDays, listName, now, std::move(tasks),
                                    screen->window());
    QPointer<ExportDialog> guard(dialog);
    const int result = co_await openDialog(dialog);
    // Both pointers are checked after the wait: the dialog holds the message and the screen shows
    // it, and either may be gone by then.
    if (result == QDialog::Accepted && guard && context && !guard->outcome().isEmpty()) {
        SnackBar::showMessage(context, guard->outcome());
    }
}

}  // namespace velmora
