// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/find_replace/find_replace_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/async/detach.h"
#include "core/async/off_thread.h"
#include "core/base/errors.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/dialog_fit.h"
#include "core/widgets/dialog_heading.h"
#include "core/widgets/dialog_layout.h"
#include "core/widgets/open_dialog.h"

namespace velmora {

namespace {

// Runs find and replace as a dialog with two faces in one stack: a form, and a list of changes
// that can be ticked. The Preview button starts _preview, which checks the pattern, takes the
// tasks, computes the changes off the UI thread and hands them to _showPreview. Replace then packs
// the previewed request and the ticked ids into the choice that showFindReplaceDialog returns. The
// dialog and the worker share a PreviewProgress, through which the worker reports its count and
// the dialog asks it to stop.
constexpr int kWidth = 480;
constexpr int kPreviewListHeight = 360;
constexpr int kProgressMs = 100;

QLabel* fieldLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // The buddy link lets a shortcut in the label focus the field, and the accessible name gives
    // screen readers the same text.
    label->setBuddy(buddy);
    buddy->setAccessibleName(text);
    return label;
}

QCheckBox* checkBox(const QString& text, const char* key, bool checked, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(key));
    box->setChecked(checked);
    return box;
}

}  // namespace

// Feeds findAndReplace one task at a time, so changes stay grouped by task and the loop can count
// and stop between tasks. With three tasks of which only the second matches, the result is one
// entry carrying that task's `created` id.
QList<PreviewEntry> previewChanges(const QList<Task>& tasks, const FindReplace& request,
                                   PreviewProgress* progress) {
    QList<PreviewEntry> entries;
    if (request.find.isEmpty()) {
        return entries;
    }
    // Called only for its exception: an invalid pattern is reported even when there are no tasks
    // to search.
    request.pattern();
    for (const Task& task : tasks) {
        if (progress) {
            // Relaxed order is enough, since neither atomic announces other data. A task already
            // being searched is finished before the flag is seen.
            if (progress->cancelled.load(std::memory_order_relaxed)) {
                break;
            }
            // Counts a task as it starts, so the number can reach the total while the last task is
            // still being searched.
            progress->done.fetch_add(1, std::memory_order_relaxed);
        }
        FindReplaceResult result = findAndReplace({task}, request);
        if (!result.tasks.isEmpty()) {
            entries.append({task.created(), std::move(result.changes)});
        }
    }
    return entries;
}

FindReplaceDialog::FindReplaceDialog(TasksSource tasks, QWidget* parent)
    : QDialog(parent), _tasks(std::move(tasks)), _model(new FindReplacePreviewModel(this)) {
    setObjectName(QStringLiteral("find-replace-dialog"));
    setWindowTitle(tr("Find and replace"));
    setModal(true);
    setMinimumWidth(320);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(12);
    _heading = dialogHeading(tr("Find and replace"), this);
    layout->addWidget(_heading);
    _faces = new QStackedWidget(this);
    // The order fixes the indexes: the form is face 0 and the preview face 1, as _showForm and
    // _showPreview expect.
    _faces->addWidget(_buildForm());
    _faces->addWidget(_buildPreview());
    layout->addWidget(_faces, 1);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(8);
    buttons->addStretch(1);
    _cancel = new QPushButton(tr("Cancel"), this);
    _cancel->setObjectName(QStringLiteral("find-replace-cancel"));
    // Push buttons in a dialog are auto-default unless told otherwise; turning that off leaves the
    // choice of the Enter button to _showForm and _showPreview.
    _cancel->setAutoDefault(false);
    _back = new QPushButton(tr("Back"), this);
    _back->setObjectName(QStringLiteral("find-replace-back"));
    _back->setAutoDefault(false);
    _previewButton = new BusyButton(tr("Preview"), this);
    _previewButton->setObjectName(QStringLiteral("find-replace-preview"));
    // Takes the width measured with the label as a lower bound, so the button cannot get narrower
    // if its content changes.
    _previewButton->setMinimumWidth(_previewButton->sizeHint().width());
    _apply = new QPushButton(tr("Replace"), this);
    _apply->setObjectName(QStringLiteral("find-replace-apply"));
    _apply->setProperty("filled", true);
    _apply->setAutoDefault(false);
    for (QPushButton* button :
         {_cancel, _back, static_cast<QPushButton*>(_previewButton), _apply}) {
        button->setAccessibleName(button->text());
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    connect(_cancel, &QPushButton::clicked, this, &FindReplaceDialog::reject);
    connect(_back, &QPushButton::clicked, this, &FindReplaceDialog::_showForm);
    connect(_previewButton, &QPushButton::clicked, this, [this] { detach(_preview()); });
    connect(_apply, &QPushButton::clicked, this, [this] {
        // `_previewed` is set by then, because this button is shown only by _showPreview. The
        // choice must be stored before accept(), as the caller reads it once the dialog has
        // closed.
        _choice = FindReplaceChoice{*_previewed, _model->ticked()};
        accept();
    });
    // An error speaks of the text as it was, so any edit clears it.
    connect(_find, &QLineEdit::textChanged, this, [this] {
        _error->setMessage(std::nullopt);
        _updateButtons();
    });
    connect(_model, &FindReplacePreviewModel::tickedChanged, this,
            &FindReplaceDialog::_updateTickAll);
    // Comes last because it touches widgets of both faces and the buttons. The dialog is fitted
    // afterwards, with the form showing.
    _showForm();
    fitDialogToContent(this, kWidth);
}

// Raising the flag is enough, without waiting: the worker owns its copy of the tasks and shares
// ownership of the progress, so it can finish after the dialog is gone.
FindReplaceDialog::~FindReplaceDialog() {
    if (_progress) {
        _progress->cancelled = true;
    }
}

QWidget* FindReplaceDialog::_buildForm() {
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* form = new QWidget(scroll);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    _find = new QLineEdit(form);
    _find->setObjectName(QStringLiteral("find-text"));
    column->addWidget(fieldLabel(tr("Find"), _find, form));
    column->addWidget(_find);
    _error = new ErrorLabel(QStringLiteral("find-error"), form);
    column->addWidget(_error);
    column->addSpacing(6);
    _replace = new QLineEdit(form);
    _replace->setObjectName(QStringLiteral("replace-text"));
    column->addWidget(fieldLabel(tr("Replace with"), _replace, form));
    column->addWidget(_replace);
    column->addSpacing(6);
    _caseSensitive = checkBox(tr("Case sensitive"), "find-case", true, form);
    _includeCompleted = checkBox(tr("Include completed tasks"), "find-completed", false, form);
    _regex = checkBox(tr("Regular expression"), "find-regex", false, form);
    column->addWidget(_caseSensitive);
    column->addWidget(_includeCompleted);
    column->addWidget(_regex);
    _status = new QLabel(form);
    _status->setObjectName(QStringLiteral("find-replace-progress"));
    _status->setForegroundRole(QPalette::PlaceholderText);
    // Stays hidden until the progress timer first fires.
    _status->setVisible(false);
    column->addWidget(_status);
    column->addStretch(1);
    scroll->setWidget(form);
    return scroll;
}

QWidget* FindReplaceDialog::_buildPreview() {
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    _summary = textLine(QString(), page);
    _summary->setObjectName(QStringLiteral("find-replace-summary"));
    column->addWidget(_summary);
    _tickAll = new QCheckBox(tr("Select all"), page);
    _tickAll->setObjectName(QStringLiteral("find-replace-all"));
    column->addWidget(_tickAll);
    _list = new QListView(page);
    _list->setObjectName(QStringLiteral("find-replace-changes"));
    _list->setAccessibleName(tr("Changes"));
    _list->setModel(_model);
    // The view does not take ownership of a delegate, so the list is made its parent.
    _list->setItemDelegate(new FindReplacePreviewDelegate(_list));
    _list->setSelectionMode(QAbstractItemView::SingleSelection);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(_list, 1);
    // `clicked` fires for the user's clicks but not for setCheckState, so _updateTickAll cannot
    // trigger this in turn. The model's count decides, not the box's own new state: with 3 of 5
    // ticked a click ticks all, with 5 of 5 it clears all.
    connect(_tickAll, &QCheckBox::clicked, this,
            [this] { _model->setAllTicked(_model->tickedCount() < _model->rowCount()); });
    return page;
}

FindReplace FindReplaceDialog::request() const {
    return {_find->text(), _replace->text(), _caseSensitive->isChecked(),
            _includeCompleted->isChecked(), _regex->isChecked()};
}

void FindReplaceDialog::reject() {
    // Lets the worker stop early and makes a suspended _preview return without showing its result.
    if (_progress) {
        _progress->cancelled = true;
    }
    QDialog::reject();
}

void FindReplaceDialog::_showForm() {
    // Drops the height set by _showPreview. The stack's minimum size covers both faces, so the
    // form would otherwise stay as tall as the last preview needed.
    _list->setMinimumHeight(0);
    _faces->setCurrentIndex(0);
    _heading->setText(tr("Find and replace"));
    setWindowTitle(tr("Find and replace"));
    _back->setVisible(false);
    _apply->setVisible(false);
    _previewButton->setVisible(true);
    _previewButton->setDefault(true);
    _apply->setDefault(false);
    _updateButtons();
    _find->setFocus();
}

QCoro::Task<void> FindReplaceDialog::_preview() {
    const FindReplace wanted = request();
    // A set `_progress` means a run has already been started, so a second click does not start
    // another beside it.
    if (wanted.find.isEmpty() || _progress) {
        co_return;
    }
    // Checked here first, so a bad pattern is reported before the form is locked or the tasks are
    // fetched.
    try {
        wanted.pattern();
    } catch (const FormatException& error) {
        _error->setMessage(tr("Not a regular expression: ") + error.message());
        co_return;
    }
    // The dialog may be deleted while the coroutine is suspended; this pointer then turns null.
    QPointer<FindReplaceDialog> self(this);
    auto progress = std::make_shared<PreviewProgress>();
    _progress = progress;
    _setComputing(true);
    // Taken on the UI thread and moved into the closure, so the worker never reads the dialog. The
    // total is noted before the move empties the list.
    QList<Task> tasks = _tasks();
    const int total = int(tasks.size());
    auto build = [tasks = std::move(tasks), wanted, progress] {
        return previewChanges(tasks, wanted, progress.get());
    };
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [this, progress, total] {
        _status->setText(
            tr("Checking %1 of %2 tasks…")
                .arg(locale().toString(progress->done.load()), locale().toString(total)));
        _status->setVisible(true);
    });
    // The first text appears after one interval, so a run shorter than 100 ms shows no progress
    // line.
    ticker.start(kProgressMs);
    QList<PreviewEntry> entries;
    // The error is only kept here; showing it has to wait until the dialog is known to exist.
    std::optional<QString> failure;
    try {
        entries = co_await offThread<QList<PreviewEntry>>(std::move(build));
    } catch (const FormatException& error) {
        failure = tr("Not a regular expression: ") + error.message();
    }
    // `self` is tested before any member is used. `progress` lives in the coroutine's own frame,
    // so reading it does not depend on the dialog.
    if (!self || progress->cancelled) {
        co_return;
    }
    ticker.stop();
    // Must be cleared on success and failure alike, or the check at the top would refuse the next
    // preview.
    _progress.reset();
    _setComputing(false);
    if (failure) {
        _error->setMessage(failure);
        co_return;
    }
    _showPreview(wanted, std::move(entries));
}

void FindReplaceDialog::_showPreview(const FindReplace& request, QList<PreviewEntry> entries) {
    // Kept apart from the form so that the confirmed choice holds the very request these entries
    // came from.
    _previewed = request;
    _error->setMessage(std::nullopt);
    const int count = int(entries.size());
    _model->setEntries(std::move(entries));
    if (count == 0) {
        _summary->setText(tr("No matches found."));
    } else if (count == 1) {
        _summary->setText(tr("1 task will change."));
    } else {
        _summary->setText(QString::number(count) + tr(" tasks will change."));
    }
    // With a single change its own tick does the same job, so the box appears from two upwards.
    _tickAll->setVisible(count > 1);
    _list->setVisible(count > 0);
    _faces->setCurrentIndex(1);
    _heading->setText(tr("Preview"));
    setWindowTitle(tr("Preview"));
    _previewButton->setVisible(false);
    _previewButton->setDefault(false);
    _back->setVisible(true);
    // With no matches neither Preview nor Replace is shown, which leaves Back and Cancel.
    // Otherwise Replace takes over as the default button.
    _apply->setVisible(count > 0);
    _apply->setDefault(count > 0);
    if (count > 0) {
        _list->setCurrentIndex(_model->index(0));
        _list->setFocus();
    }
    // The dialog grows to the changes it lists, up to a height that still leaves them a
    // scrolling list in a small window.
    int rowsHeight = 0;
    // Stops measuring once the limit is reached, so a long list does not cost a size hint per row.
    // With rows of 52 pixels, three give 156; ten stop after the seventh at 364, which is then
    // capped to 360.
    for (int row = 0; row < count && rowsHeight < kPreviewListHeight; ++row) {
        rowsHeight += _list->sizeHintForRow(row);
    }
    _list->setMinimumHeight(std::min(rowsHeight + 2 * _list->frameWidth(), kPreviewListHeight));
}

// Locks the form during a run so that it keeps matching the request being computed. The text
// fields become read-only rather than disabled, which lets them keep the focus.
void FindReplaceDialog::_setComputing(bool computing) {
    _find->setReadOnly(computing);
    _replace->setReadOnly(computing);
    for (QCheckBox* box : {_caseSensitive, _includeCompleted, _regex}) {
        box->setEnabled(!computing);
    }
    // Has to come before _updateButtons, which leaves the button alone while it is busy.
    _previewButton->setBusy(computing);
    if (!computing) {
        _status->setVisible(false);
        _updateButtons();
    }
}

void FindReplaceDialog::_updateButtons() {
    if (!_previewButton->isBusy()) {
        _previewButton->setEnabled(!_find->text().isEmpty());
    }
}

void FindReplaceDialog::_updateTickAll() {
    const int ticked = _model->tickedCount();
    // Zero is tested first, so an empty model, where the count also equals the row count, shows as
    // unchecked.
    _tickAll->setCheckState(ticked == 0                    ? Qt::Unchecked
                            : ticked == _model->rowCount() ? Qt::Checked
                                                           : Qt::PartiallyChecked);
}

QCoro::Task<std::optional<FindReplaceChoice>> showFindReplaceDialog(
    QWidget* screen, FindReplaceDialog::TasksSource tasks) {
    auto* dialog = new FindReplaceDialog(std::move(tasks), screen->window());
    // The dialog is a child of the window and may be destroyed with it during the wait, so the
    // pointer is tested before the choice is read.
    QPointer<FindReplaceDialog> guard(dialog);
    const int code = co_await openDialog(dialog);
    if (code != QDialog::Accepted || !guard) {
        co_return std::nullopt;
    }
    co_return guard->choice();
}

}  // namespace velmora
