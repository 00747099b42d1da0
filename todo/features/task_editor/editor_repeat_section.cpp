// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_editor/editor_repeat_section.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/widgets/chip_group.h"
#include "todo/features/task_editor/editor_parts.h"

namespace velmora {

// Builds the controls for a repeat rule from an opened form and reads them back through fill(). An
// edit to a control ends in _changed(), which first shows or hides the dependent controls and then
// emits changed(), so listeners find the section already up to date. setValues() loads a whole
// rule and passes through the same step once at its end. The next due date is not computed here:
// its text is handed in through setPreview().
EditorRepeatSection::EditorRepeatSection(const EditorForm& opened, QWidget* parent)
    : QWidget(parent) {
    QVBoxLayout* layout = columnOf(this, 8);
    _repeats = switchBox(QStringLiteral("editor-repeats"), tr("Repeats"), opened.repeats, this);
    layout->addWidget(_repeats);

    _details = new QWidget(this);
    QVBoxLayout* details = columnOf(_details, 8);
    _days = numberField(QStringLiteral("editor-repeat-days"), opened.days, _details);
    details->addWidget(captioned(tr("Next due this many days later"), _days, _details));
    _after = new QComboBox(_details);
    _after->setObjectName(QStringLiteral("editor-repeat-after"));
    _after->addItem(tr("When it is completed"), int(RepeatAfter::completed));
    _after->addItem(tr("The previous due date"), int(RepeatAfter::due));
    // The item is found by its stored enum value, not by its position, so the items can be
    // reordered freely; fill() casts the same number back.
    _after->setCurrentIndex(_after->findData(int(opened.after)));
    _after->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* afterBox = captioned(tr("Counted from"), _after, _details);
    afterBox->layout()->setAlignment(_after, Qt::AlignLeft);
    details->addWidget(afterBox);
    _specific = switchBox(QStringLiteral("editor-specific"), tr("Only on certain days"),
                          opened.specific, _details);
    details->addWidget(_specific);

    _chips = new QWidget(_details);
    QVBoxLayout* chips = columnOf(_chips, 12);
    chips->setContentsMargins(0, 4, 0, 4);
    _months = new ChipGroup(tr("Months"), QStringLiteral("month"), monthChips(), _chips);
    _monthdays =
        new ChipGroup(tr("Days of the month"), QStringLiteral("monthday"), monthdayChips(), _chips);
    _weekdays =
        new ChipGroup(tr("Days of the week"), QStringLiteral("weekday"), weekdayChips(), _chips);
    // The opened values go in before the signals are connected, so building the section emits no
    // changed().
    _months->setSelected(opened.months);
    _monthdays->setSelected(opened.monthdays);
    _weekdays->setSelected(opened.weekdays);
    for (ChipGroup* group : {_months, _monthdays, _weekdays}) {
        chips->addWidget(group);
        connect(group, &ChipGroup::changed, this, &EditorRepeatSection::_changed);
    }
    details->addWidget(_chips);

    _preview = new QLabel(_details);
    _preview->setObjectName(QStringLiteral("editor-next-due"));
    _preview->setTextFormat(Qt::PlainText);
    _preview->setWordWrap(true);
    details->addWidget(_preview);
    layout->addWidget(_details);

    connect(_repeats, &QCheckBox::toggled, this, &EditorRepeatSection::_changed);
    connect(_specific, &QCheckBox::toggled, this, &EditorRepeatSection::_changed);
    connect(_days, &QLineEdit::textChanged, this, &EditorRepeatSection::_changed);
    connect(_after, &QComboBox::currentIndexChanged, this, &EditorRepeatSection::_changed);
    // refresh() is called instead of _changed() because nothing has been edited yet.
    refresh();
}

// Only the repeat fields of `form` are written, so it can be called in a chain with other
// sections. The number of days is passed on as raw text, without parsing.
void EditorRepeatSection::fill(EditorForm& form) const {
    form.repeats = _repeats->isChecked();
    form.days = _days->text();
    form.after = RepeatAfter(_after->currentData().toInt());
    form.specific = _specific->isChecked();
    // Chips stay chosen while "Only on certain days" is off, so turning it on again brings them
    // back; the entered rule leaves them out while it is off.
    form.months = _months->selected();
    form.monthdays = _monthdays->selected();
    form.weekdays = _weekdays->selected();
}

void EditorRepeatSection::refresh() {
    _details->setVisible(_repeats->isChecked());
    // The chips lie inside _details, so they disappear with it: with "Repeats" off and "Only on
    // certain days" on, neither is seen.
    _chips->setVisible(_specific->isChecked());
}

void EditorRepeatSection::setValues(const EditorForm& values) {
    {
        // Without the blockers the first setter could run _changed() while the other controls
        // still hold old values, and a listener calling fill() would read a mixture. Their scope
        // ends before the single _changed() below.
        const QSignalBlocker repeats(_repeats);
        const QSignalBlocker days(_days);
        const QSignalBlocker after(_after);
        const QSignalBlocker specific(_specific);
        _repeats->setChecked(values.repeats);
        _days->setText(values.days);
        _after->setCurrentIndex(_after->findData(int(values.after)));
        _specific->setChecked(values.specific);
        _months->setSelected(values.months);
        _monthdays->setSelected(values.monthdays);
        _weekdays->setSelected(values.weekdays);
    }
    _changed();
}

void EditorRepeatSection::setPreview(const QString& text) {
    _preview->setText(text);
    // An empty text hides the label, so it takes no room in the column.
    _preview->setVisible(!text.isEmpty());
}

// Hidden controls are listed too. Qt passes over them when Tab is pressed, so the order need not
// depend on the switches.
QList<QWidget*> EditorRepeatSection::focusOrder() const {
    QList<QWidget*> order = {_repeats, _days, _after, _specific};
    for (ChipGroup* group : {_months, _monthdays, _weekdays}) {
        for (QToolButton* chip : group->chips()) {
            order.append(chip);
        }
    }
    return order;
}

void EditorRepeatSection::_changed() {
    refresh();
    emit changed();
}

}  // namespace velmora
