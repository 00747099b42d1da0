// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QDialog>
#include <QLocale>
#include <QPointer>
#include <functional>
#include <optional>

#include "todo/features/preferences/date_style.h"
#include "todo/features/task_editor/editor_form.h"
#include "todo/features/tasks/task.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace velmora {

class EditorDueSection;
class EditorQuickAdd;
class EditorRepeatSection;
class EditorSeriesSection;
class EditorTaskSection;

/// The sections of the task editor, in the order they are shown.
enum class EditorSection { task, due, repeat, series };

/// What a saved editor hands back.
struct EditorResult {
    /// Turns any copy of the task into the edited one, replacing only the fields the user changed.
    /// It holds values, not widgets, so it stays usable after the dialog is gone.
    std::function<Task(const Task&)> apply;
    /// The user asked to write one more new task right after this one.
    bool another = false;
};

/// Shows the editor window-modally (openDialog, no nested loop); nothing when cancelled.
/// With `recogniseDates`, dates and repeats typed into the name set the due date and the rule.
QCoro::Task<std::optional<EditorResult>> showTaskEditor(QWidget* parent,
                                                        std::optional<DateStyle> dateStyle,
                                                        bool isNew, Task task,
                                                        EditorSection section = EditorSection::task,
                                                        bool recogniseDates = false);

/// The dialog in which the user writes a new task or changes one. It stores nothing: saving
/// closes it with an `EditorResult`.
class TaskEditor : public QDialog {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    /// `clock` gives "now" for the due texts and the repeat preview; the system clock when empty.
    TaskEditor(std::optional<DateStyle> dateStyle, bool isNew, Task task,
               EditorSection section = EditorSection::task, QWidget* parent = nullptr,
               Clock clock = {});

    /// The result once saved; none while open or after cancelling.
    const std::optional<EditorResult>& result() const { return _result; }

    /// Sizes the dialog for the window of `parent`: 560 by 720 in a window at least 600 wide,
    /// the whole window in a narrower one. It follows that window's size while open.
    void fitTo(QWidget* parent);

    /// The values the fields hold now; with quick add, the name without the phrases it read.
    EditorForm form() const;

    /// Reads dates and repeats typed into the name (in `locale`'s language) into the due and
    /// repeat sections, with chips under the name to take them back.
    void recogniseDates(const QLocale& locale);

public slots:
    /// Escape and the close button: closes at once when nothing was changed, and otherwise asks
    /// before throwing the changes away.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* _buildBar(bool isNew);
    QWidget* _buildContent(const EditorForm& opened, bool isNew);
    void _addShortcuts();
    void _close(bool another);
    bool _changed() const;
    QCoro::Task<void> _confirmDiscard();
    void _submit();
    void _enter(Qt::KeyboardModifiers modifiers);
    void _refresh();
    QString _previewText(const EditorForm& form) const;
    void _chainFocus();
    void _openSection();
    void _applyIcons();
    void _fit();

    // Quick add (task_editor_quick_add.cpp).
    void _followQuickAdd();
    void _followDue();
    void _followRepeat();
    void _dueChanged();
    void _repeatChanged();
    std::optional<QDateTime> _quickDue() const;

    std::optional<DateStyle> _dateStyle;
    bool _isNew;
    EditorSection _section;
    Clock _clock;
    EditorEdits _edits;
    bool _closing = false;
    bool _asking = false;
    bool _opened = false;
    // The dialog fills a narrow window and follows it.
    bool _filling = false;
    std::optional<EditorResult> _result;
    QPointer<QWidget> _fitWindow;

    QToolButton* _cancel = nullptr;
    QPushButton* _save = nullptr;
    QPushButton* _another = nullptr;
    QScrollArea* _scroll = nullptr;
    QList<QLabel*> _headings;
    EditorTaskSection* _taskSection = nullptr;
    EditorDueSection* _dueSection = nullptr;
    EditorRepeatSection* _repeatSection = nullptr;
    EditorSeriesSection* _seriesSection = nullptr;

    // What quick add set in the due and repeat sections, and what they held before it did.
    struct QuickAddFollow {
        bool following = false;
        bool dueByHand = false;
        std::optional<std::optional<QDateTime>> dueBefore;
        std::optional<QDateTime> due;
        std::optional<EditorForm> repeatBefore;
        std::optional<RepeatRule> rule;
    };
    EditorQuickAdd* _quickAdd = nullptr;
    QuickAddFollow _follow;
};

}  // namespace velmora
