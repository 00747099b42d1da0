// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include "todo/features/task_editor/editor_due_section.h"
#include "todo/features/task_editor/editor_quick_add.h"
#include "todo/features/task_editor/editor_repeat_section.h"
#include "todo/features/task_editor/editor_task_section.h"
#include "todo/features/task_editor/task_editor.h"

// The editor's side of quick add: the due and repeat sections follow what the name says, until
// the user sets them by hand.

namespace velmora {

void TaskEditor::recogniseDates(const QLocale& locale) {
    if (_quickAdd) {
        return;
    }
    _quickAdd =
        new EditorQuickAdd(_taskSection->nameField(), _clock, locale, _dateStyle, _taskSection);
    _taskSection->addBelowName(_quickAdd);
    connect(_quickAdd, &EditorQuickAdd::recognisedChanged, this, &TaskEditor::_followQuickAdd);
    connect(_dueSection, &EditorDueSection::changed, this, &TaskEditor::_dueChanged);
    connect(_repeatSection, &EditorRepeatSection::changed, this, &TaskEditor::_repeatChanged);
    _followQuickAdd();
}

std::optional<QDateTime> TaskEditor::_quickDue() const {
    const QuickAdd& recognised = _quickAdd->recognised();
    for (const QuickAddSpan& span : recognised.spans) {
        if (span.kind == QuickAddKind::due) {
            return span.due;
        }
    }
    // A repeat's first day fills the due date only while the user has not picked one.
    return _follow.dueByHand ? std::nullopt : recognised.due;
}

void TaskEditor::_followQuickAdd() {
    _follow.following = true;
    _followDue();
    _followRepeat();
    _follow.following = false;
    _refresh();
}

void TaskEditor::_followDue() {
    const std::optional<QDateTime> wanted = _quickDue();
    if (wanted) {
        if (!_follow.dueBefore) {
            _follow.dueBefore.emplace(form().due);
        }
        if (_follow.due != wanted) {
            _follow.due = wanted;
            _dueSection->setDue(wanted);
        }
    } else if (_follow.dueBefore) {
        _dueSection->setDue(*_follow.dueBefore);
        _follow.dueBefore.reset();
        _follow.due.reset();
    }
}

void TaskEditor::_followRepeat() {
    const std::optional<RepeatRule>& wanted = _quickAdd->recognised().repeat;
    if (wanted) {
        if (!_follow.repeatBefore) {
            _follow.repeatBefore = form();
        }
        if (_follow.rule != wanted) {
            _follow.rule = wanted;
            // The values the section shows for a task with this rule.
            _repeatSection->setValues(EditorForm::of(Task(0, {}, {}).withRepeat(*wanted)));
        }
    } else if (_follow.repeatBefore) {
        _repeatSection->setValues(*_follow.repeatBefore);
        _follow.repeatBefore.reset();
        _follow.rule.reset();
    }
}

void TaskEditor::_dueChanged() {
    if (_follow.following || form().due == _follow.due) {
        return;
    }
    // A date picked or removed by hand wins; the words that named one stay words.
    _follow.dueByHand = true;
    _follow.dueBefore.reset();
    _follow.due.reset();
    _quickAdd->keepAsWords(QuickAddKind::due);
}

void TaskEditor::_repeatChanged() {
    if (_follow.following || !_follow.rule) {
        return;
    }
    const EditorForm values = form();
    const EditorForm followed = EditorForm::of(Task(0, {}, {}).withRepeat(*_follow.rule));
    if (values.repeatForm() == followed.repeatForm()) {
        return;
    }
    // The rule changed by hand: it is the user's now, and so is a due date it started.
    _follow.repeatBefore.reset();
    _follow.rule.reset();
    const QList<QuickAddSpan>& spans = _quickAdd->recognised().spans;
    const bool dueFromRepeat =
        std::none_of(spans.begin(), spans.end(),
                     [](const QuickAddSpan& span) { return span.kind == QuickAddKind::due; });
    if (_follow.dueBefore && dueFromRepeat) {
        _follow.dueByHand = true;
        _follow.dueBefore.reset();
        _follow.due.reset();
    }
    _quickAdd->keepAsWords(QuickAddKind::repeat);
}

}  // namespace velmora
