// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_editor/task_editor.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/async/detach.h"
#include "core/widgets/app_title.h"
#include "core/widgets/growing_text_edit.h"
#include "core/widgets/icons.h"
#include "core/widgets/open_dialog.h"
#include "todo/features/task_editor/editor_due_section.h"
#include "todo/features/task_editor/editor_parts.h"
#include "todo/features/task_editor/editor_quick_add.h"
#include "todo/features/task_editor/editor_repeat_section.h"
#include "todo/features/task_editor/editor_series_section.h"
#include "todo/features/task_editor/editor_task_section.h"
#include "todo/features/task_editor/task_dialogs.h"
#include "todo/features/tasks/repeating_tasks.h"

namespace velmora {

namespace {

// Runs the dialog that creates or edits one task and hands back a function that applies the
// entered values to a task. A change in a section leads to _refresh(), which reads all sections
// through form() and updates the buttons, the preview and the tab order. Saving passes through
// _close(), which stores the result before accepting; leaving passes through reject(), which asks
// first if something was changed. showTaskEditor() ties this together: it opens the dialog, waits
// and reads the result.
constexpr int kWidth = 560;
// An upper bound: _fit() lowers it to the height the screen has available.
constexpr int kHeight = 720;
// Windows narrower than this get an editor that fills them.
constexpr int kNarrowBelow = 600;

}  // namespace

// The task is moved into _edits, so the opened values are read from there and no longer from
// `task`. The bar and the content must be built before the icons are applied and _refresh() runs,
// because both use their widgets. Without a clock the system time is used.
TaskEditor::TaskEditor(std::optional<DateStyle> dateStyle, bool isNew, Task task,
                       EditorSection section, QWidget* parent, Clock clock)
    : QDialog(parent),
      _dateStyle(dateStyle),
      _isNew(isNew),
      _section(section),
      _clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); })),
      _edits(std::move(task), isNew) {
    setObjectName(QStringLiteral("task-editor"));
    setWindowTitle(isNew ? tr("Create task") : tr("Edit task"));
    setModal(true);
    setMinimumSize(320, 360);
    resize(kWidth, kHeight);
    const EditorForm opened = EditorForm::of(_edits.opened());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_buildBar(isNew));
    layout->addWidget(_buildContent(opened, isNew), 1);
    _addShortcuts();
    _applyIcons();
    _refresh();
    // The other sections are dealt with in _openSection(), once the dialog is shown and can be
    // scrolled.
    if (section == EditorSection::task) {
        _taskSection->nameField()->setFocus(Qt::OtherFocusReason);
    }
}

QWidget* TaskEditor::_buildBar(bool isNew) {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("editor-bar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 8, 16, 8);
    row->setSpacing(8);
    _cancel = new QToolButton(bar);
    _cancel->setObjectName(QStringLiteral("editor-cancel"));
    _cancel->setToolTip(tr("Cancel"));
    _cancel->setAccessibleName(tr("Cancel"));
    _cancel->setAutoRaise(true);
    // A tool button takes focus only by Tab unless told otherwise; this adds clicking.
    _cancel->setFocusPolicy(Qt::StrongFocus);
    _cancel->setIconSize(QSize(24, 24));
    connect(_cancel, &QToolButton::clicked, this, &QDialog::reject);
    row->addWidget(_cancel);
    row->addWidget(new AppTitle(isNew ? tr("Create task") : tr("Edit task"), false, bar), 1);
    _save = new QPushButton(tr("Save"), bar);
    _save->setObjectName(QStringLiteral("editor-save"));
    _save->setProperty("filled", true);
    // Enter in a single-line field, such as one of the series, presses this button. While it is
    // disabled nothing happens.
    _save->setDefault(true);
    connect(_save, &QPushButton::clicked, this, [this] { _close(false); });
    row->addWidget(_save);

    auto* column = new QWidget(this);
    QVBoxLayout* layout = columnOf(column, 0);
    layout->addWidget(bar);
    auto* line = new QFrame(column);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    layout->addWidget(line);
    return column;
}

QWidget* TaskEditor::_buildContent(const EditorForm& opened, bool isNew) {
    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("editor-scroll"));
    // Tab goes from the last field to the buttons; the area follows the focused field anyway.
    _scroll->setFocusPolicy(Qt::NoFocus);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(_scroll);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 16, 24, 24);
    layout->setSpacing(10);

    // The sections take their opened values before their signals are connected below, so
    // _refresh() does not run while some of them are still missing.
    _taskSection = new EditorTaskSection(opened, content);
    _dueSection = new EditorDueSection(opened, _dateStyle, _clock, content);
    _repeatSection = new EditorRepeatSection(opened, content);
    _seriesSection = new EditorSeriesSection(opened.series, content);
    // The order must match the values of EditorSection, because _openSection() uses the value as
    // an index into _headings.
    const QList<QPair<QString, QWidget*>> sections = {{tr("Task"), _taskSection},
                                                      {tr("Due"), _dueSection},
                                                      {tr("Repeat"), _repeatSection},
                                                      {tr("Series"), _seriesSection}};
    for (const auto& [title, section] : sections) {
        // No heading exists yet for the first section, so the extra space falls only between
        // sections.
        if (!_headings.isEmpty()) {
            layout->addSpacing(14);
        }
        QLabel* heading = sectionHeading(title, content);
        _headings.append(heading);
        layout->addWidget(heading);
        layout->addWidget(section);
    }
    connect(_taskSection, &EditorTaskSection::changed, this, &TaskEditor::_refresh);
    connect(_taskSection, &EditorTaskSection::enterPressed, this, &TaskEditor::_enter);
    connect(_dueSection, &EditorDueSection::changed, this, &TaskEditor::_refresh);
    connect(_repeatSection, &EditorRepeatSection::changed, this, &TaskEditor::_refresh);
    connect(_seriesSection, &EditorSeriesSection::changed, this, &TaskEditor::_refresh);

    // Only a new task has this button, so the other methods check _another before using it.
    if (isNew) {
        layout->addSpacing(20);
        _another = new QPushButton(tr("Save and add another"), content);
        _another->setObjectName(QStringLiteral("editor-another"));
        connect(_another, &QPushButton::clicked, this, [this] { _close(true); });
        layout->addWidget(_another, 0, Qt::AlignLeft);
    }
    layout->addStretch(1);
    _scroll->setWidget(content);
    return _scroll;
}

void TaskEditor::_addShortcuts() {
    // Return and the keypad's Enter are different keys in Qt, and the latter can arrive with the
    // keypad modifier, so each combination is listed. On macOS the Control modifier stands for
    // Command and Meta for Control; both work.
    const QList<QKeyCombination> keys = {
        QKeyCombination(Qt::ControlModifier, Qt::Key_Return),
        QKeyCombination(Qt::ControlModifier, Qt::Key_Enter),
        QKeyCombination(Qt::MetaModifier, Qt::Key_Return),
        QKeyCombination(Qt::MetaModifier, Qt::Key_Enter),
        QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter),
        QKeyCombination(Qt::MetaModifier | Qt::KeypadModifier, Qt::Key_Enter),
    };
    for (const QKeyCombination& key : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &TaskEditor::_submit);
    }
}

// Starts from a blank form and lets each section write its own part. _close(), _changed() and
// _refresh() all read the fields through here, so they agree on the values.
EditorForm TaskEditor::form() const {
    EditorForm form;
    _taskSection->fill(form);
    _dueSection->fill(form);
    _repeatSection->fill(form);
    form.series = _seriesSection->entries();
    // Replaces the name the task section wrote, so it has to come after that section's fill().
    if (_quickAdd && !_quickAdd->recognised().isEmpty()) {
        form.name = _quickAdd->recognised().name;
    }
    return form;
}

// Ends the dialog with a result, at most once. The name is checked here as well because the
// shortcuts and Enter in the name field get here without the "Save" button, so its disabled state
// does not stop them.
void TaskEditor::_close(bool another) {
    if (_closing) {
        return;
    }
    const EditorForm values = form();
    if (!values.hasName()) {
        return;
    }
    _closing = true;
    // The apply step keeps copies of the values, never the fields, which go with the dialog.
    _result = EditorResult{
        [edits = _edits, values](const Task& task) { return edits.apply(values, task); }, another};
    // Comes after _result is set, since showTaskEditor() reads it as soon as the dialog has
    // finished.
    accept();
}

// Compares values instead of remembering that something was typed, so an edit that is taken back
// does not lead to a question.
bool TaskEditor::_changed() const {
    EditorForm now = form();
    EditorForm opened = EditorForm::of(_edits.opened());
    // An empty series field more or less is no change.
    now.series = now.seriesNames();
    opened.series = opened.seriesNames();
    return now != opened;
}

// The cancel button, Escape and closing the window all arrive here. With changes present the call
// returns while the dialog is still open, and _confirmDiscard() closes it later if the user
// agrees.
void TaskEditor::reject() {
    if (_closing || !_changed()) {
        QDialog::reject();
        return;
    }
    // A second Escape while the question is open must not start another one.
    if (!_asking) {
        detach(_confirmDiscard());
    }
}

QCoro::Task<void> TaskEditor::_confirmDiscard() {
    // The editor can be destroyed while the question is waiting. The pointer is then null, and no
    // member may be touched.
    QPointer<TaskEditor> self(this);
    _asking = true;
    const bool discard = co_await confirmDiscard(this, _isNew);
    if (!self) {
        co_return;
    }
    _asking = false;
    if (discard) {
        // Calls the base class directly: this class's reject() would find the same changes and ask
        // again.
        QDialog::reject();
    }
}

void TaskEditor::_submit() {
    // For a new task the shortcut means "Save and add another", for an existing one plain "Save".
    _close(_isNew);
}

// With Ctrl or Meta held, Enter in the name field does the same as the shortcuts. Without them it
// saves and does not ask for another task, even for a new one.
void TaskEditor::_enter(Qt::KeyboardModifiers modifiers) {
    if (modifiers & (Qt::ControlModifier | Qt::MetaModifier)) {
        _submit();
    } else {
        _close(false);
    }
}

void TaskEditor::_refresh() {
    const EditorForm values = form();
    _save->setEnabled(values.hasName());
    if (_another) {
        _another->setEnabled(values.hasName());
    }
    _repeatSection->setPreview(_previewText(values));
    // Repeated on each change because typing in the last series field can add a field that must be
    // put in the chain.
    _chainFocus();
}

// An empty text makes the repeat section hide its preview. That is the result when repeating is
// off or no next date can be found.
QString TaskEditor::_previewText(const EditorForm& values) const {
    if (!values.repeats) {
        return {};
    }
    // The entered values are applied to the opened task only to compute the date; nothing is
    // saved. The completion is cleared so that the date is worked out for an open task completed
    // now.
    const Task edited = _edits.apply(values, _edits.opened()).withCompleted(std::nullopt);
    const std::optional<QDateTime> next = nextDueDate(edited, _clock());
    if (!next) {
        return {};
    }
    return tr("If completed today, next due ") + fullDate(defaultDateLocale(), _dateStyle, *next);
}

void TaskEditor::_chainFocus() {
    QList<QWidget*> order = {_cancel, _save};
    QList<QWidget*> task = _taskSection->focusOrder();
    if (_quickAdd) {
        // The chips' remove buttons come right after the name they belong to.
        task = task.mid(0, 1) + _quickAdd->focusOrder() + task.mid(1);
    }
    order += task;
    order += _dueSection->focusOrder();
    order += _repeatSection->focusOrder();
    for (QWidget* field : _seriesSection->fields()) {
        order.append(field);
    }
    if (_another) {
        order.append(_another);
    }
    // setTabOrder() links two widgets at a time, so a list of A, B and C needs the pairs A-B and
    // B-C, made from front to back.
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

void TaskEditor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog can be shown more than once; only the first time may it scroll and move the focus.
    if (!_opened) {
        _opened = true;
        // The zero timer lets the pending show work finish before positions are measured.
        QTimer::singleShot(0, this, &TaskEditor::_openSection);
    }
}

void TaskEditor::_openSection() {
    if (_section == EditorSection::task) {
        _taskSection->nameField()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The editor itself holds the keyboard, so the shortcuts work at once.
    setFocus(Qt::OtherFocusReason);
    // The value 2, for example, leads to the heading "Repeat".
    QLabel* heading = _headings.at(int(_section));
    // The content may not be laid out at its final height yet.
    _scroll->widget()->layout()->activate();
    const int top = heading->mapTo(_scroll->widget(), QPoint(0, 0)).y();
    // Leaves 12 pixels above the heading: at 300 the bar is set to 288. The scroll bar limits the
    // value to its range, so a heading near the end may stay lower in the view.
    _scroll->verticalScrollBar()->setValue(top - 12);
}

void TaskEditor::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The icons are drawn in a colour of the palette and do not follow it by themselves, so they
    // are made again.
    if (event->type() == QEvent::PaletteChange) {
        _applyIcons();
    }
}

void TaskEditor::_applyIcons() {
    const QColor color = palette().color(QPalette::ButtonText);
    _cancel->setIcon(themedIcon(QStringLiteral("close"), color));
    if (_another) {
        _another->setIcon(themedIcon(QStringLiteral("playlist_add"), color, 20));
    }
}

// Makes the dialog follow the window that contains `parent`. An earlier window is let go first, so
// its events no longer have an effect. A null parent is allowed, and _fit() then uses the dialog's
// own screen.
void TaskEditor::fitTo(QWidget* parent) {
    if (_fitWindow) {
        _fitWindow->removeEventFilter(this);
    }
    _fitWindow = parent ? parent->window() : nullptr;
    if (_fitWindow) {
        _fitWindow->installEventFilter(this);
    }
    _fit();
}

bool TaskEditor::eventFilter(QObject* watched, QEvent* event) {
    // _filling is still true when the window grows past 600, which gives one last _fit(). Going
    // from 590 to 640 restores the normal size and clears the flag; going on to 700 is then
    // ignored.
    const bool moved = event->type() == QEvent::Resize || event->type() == QEvent::Move;
    // A narrow window is followed; in a wide one the user may size and place the dialog freely.
    if (watched == _fitWindow && moved && (_filling || _fitWindow->width() < kNarrowBelow)) {
        _fit();
    }
    // The event is only observed, so the window still handles it.
    return QDialog::eventFilter(watched, event);
}

void TaskEditor::_fit() {
    if (_fitWindow && _fitWindow->width() < kNarrowBelow) {
        _filling = true;
        setGeometry(_fitWindow->geometry());
        return;
    }
    int height = kHeight;
    // With 680 available the dialog becomes 680 high instead of 720. If no screen is known, the
    // full height stays.
    if (QScreen* screen = _fitWindow ? _fitWindow->screen() : this->screen()) {
        height = std::min(height, screen->availableGeometry().height());
    }
    resize(kWidth, height);
    // On a first opening in a wide window the flag is not set, so the position is left alone.
    if (_filling && _fitWindow) {
        // Back from filling a narrow window: sit in the middle of the wider one.
        move(_fitWindow->geometry().center() - rect().center());
    }
    _filling = false;
}

QCoro::Task<std::optional<EditorResult>> showTaskEditor(QWidget* parent,
                                                        std::optional<DateStyle> dateStyle,
                                                        bool isNew, Task task,
                                                        EditorSection section,
                                                        bool recogniseDates) {
    // The dialog can be deleted during the wait, for instance together with its parent. The
    // pointer is then null and the outcome is the same as cancelling.
    QPointer<TaskEditor> editor =
        new TaskEditor(dateStyle, isNew, std::move(task), section, parent);
    if (recogniseDates) {
        editor->recogniseDates(QLocale());
    }
    // Done before opening, so the dialog appears at its final size.
    editor->fitTo(parent);
    const int code = co_await openDialog(editor);
    // openDialog deletes the editor later, so its result can still be read here.
    if (!editor || code != QDialog::Accepted) {
        co_return std::nullopt;
    }
    co_return editor->result();
}

}  // namespace velmora
