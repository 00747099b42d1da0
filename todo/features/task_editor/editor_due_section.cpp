// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/task_editor/editor_due_section.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <tuple>

#include "core/async/detach.h"
#include "core/widgets/date_picker.h"
#include "core/widgets/icons.h"
#include "todo/features/model_base/calendar_days.h"
#include "todo/features/task_editor/editor_parts.h"
#include "todo/features/task_editor/typed_date_field.h"

namespace velmora {

// Lets the user set, change or remove a due date and edit the two day windows that depend on it.
// The calendar, the shortcut buttons and the typed field all lead to _pickDay, which turns a day
// into noon of that day and hands it to _setDue; the remove button and the public setDue go to
// _setDue directly. There _due is stored, the controls are refreshed and changed is emitted. The
// windows live only in their fields until fill copies them out. Every control must exist before
// the constructor's closing refresh, which uses them unchecked.
EditorDueSection::EditorDueSection(const EditorForm& opened, std::optional<DateStyle> dateStyle,
                                   Clock clock, QWidget* parent)
    : QWidget(parent), _dateStyle(dateStyle), _clock(std::move(clock)), _due(opened.due) {
    QVBoxLayout* layout = columnOf(this, 8);

    auto* row = new QHBoxLayout();
    row->setSpacing(4);
    _dueButton = new QPushButton(this);
    _dueButton->setObjectName(QStringLiteral("editor-due"));
    row->addWidget(_dueButton);
    _clear = new QToolButton(this);
    _clear->setObjectName(QStringLiteral("editor-due-clear"));
    _clear->setToolTip(tr("Remove due date"));
    _clear->setAccessibleName(tr("Remove due date"));
    _clear->setAutoRaise(true);
    _clear->setFocusPolicy(Qt::StrongFocus);
    row->addWidget(_clear);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addLayout(_buildShortcuts());

    _nowDays = numberField(QStringLiteral("editor-now-days"), opened.nowDays, this);
    _nowBox = captioned(tr("Counts as \"Now\" this many days before"), _nowDays, this);
    layout->addWidget(_nowBox);
    _hide = switchBox(QStringLiteral("editor-hide"), tr("Unavailable until close to the date"),
                      opened.hide, this);
    layout->addWidget(_hide);
    _availableDays =
        numberField(QStringLiteral("editor-available-days"), opened.availableDays, this);
    _availableBox = captioned(tr("Available this many days before"), _availableDays, this);
    layout->addWidget(_availableBox);

    connect(_dueButton, &QPushButton::clicked, this, [this] { detach(_pick()); });
    connect(_clear, &QToolButton::clicked, this, [this] { _setDue(std::nullopt); });
    // Connected only after the fields have their opening texts, so building the section does not
    // emit changed.
    for (QLineEdit* field : {_nowDays, _availableDays}) {
        connect(field, &QLineEdit::textChanged, this, &EditorDueSection::changed);
    }
    // The tick decides whether the availability field shows, so the controls are brought up to
    // date before listeners hear of the change.
    connect(_hide, &QCheckBox::toggled, this, [this] {
        refresh();
        emit changed();
    });
    _applyIcons();
    refresh();
}

QHBoxLayout* EditorDueSection::_buildShortcuts() {
    auto* row = new QHBoxLayout();
    row->setSpacing(4);
    const QList<std::tuple<const char*, QString, int>> days = {
        {"editor-due-today", tr("Today"), 0},
        {"editor-due-tomorrow", tr("Tomorrow"), 1},
        {"editor-due-next-week", tr("Next week"), 7},
    };
    for (const auto& [key, text, ahead] : days) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QLatin1String(key));
        button->setAccessibleName(text);
        // The day is worked out at the click, so an editor left open past midnight counts from the
        // new day: on 30 January, 7 ahead gives 6 February. The init capture copies the number, as
        // the loop variable is gone by then.
        connect(button, &QPushButton::clicked, this, [this, ahead = ahead] {
            _pickDay(QDate::fromJulianDay(localDayOf(_clock())).addDays(ahead));
        });
        _shortcuts.append(button);
        row->addWidget(button, 0, Qt::AlignTop);
    }
    _typed =
        new TypedDateField(firstDay(), lastDay(QDate::fromJulianDay(localDayOf(_clock()))), this);
    connect(_typed, &TypedDateField::picked, this, &EditorDueSection::_pickDay);
    row->addWidget(_typed, 0, Qt::AlignTop);
    row->addStretch(1);
    return row;
}

QDate EditorDueSection::firstDay() {
    return QDate(1970, 1, 1);
}

// Only the year of `today` counts: 1 January and 31 December 2025 both give 1 January 2125.
QDate EditorDueSection::lastDay(QDate today) {
    return QDate(today.year() + 100, 1, 1);
}

// The day counts are copied as typed; parsing and clamping wait until EditorEdits applies the
// form. Fields of the form that belong to other sections are left alone.
void EditorDueSection::fill(EditorForm& form) const {
    form.due = _due;
    form.nowDays = _nowDays->text();
    form.hide = _hide->isChecked();
    form.availableDays = _availableDays->text();
}

// Changes only what is shown and emits nothing. Hidden fields keep their text, so removing the
// date and setting another brings the same windows back.
void EditorDueSection::refresh() {
    if (_due) {
        const QString distance = formatDaysAway(daysAway(*_due, _clock()));
        _dueButton->setText(shortDate(defaultDateLocale(), _dateStyle, *_due) +
                            QStringLiteral(" (") + distance + QStringLiteral(")"));
    } else {
        _dueButton->setText(tr("Set a due date"));
    }
    _dueButton->setAccessibleName(_dueButton->text());
    _clear->setVisible(_due.has_value());
    _nowBox->setVisible(_due.has_value());
    _hide->setVisible(_due.has_value());
    // Both conditions are needed, as the box stays ticked while it is hidden for want of a due
    // date.
    _availableBox->setVisible(_due.has_value() && _hide->isChecked());
}

QList<QWidget*> EditorDueSection::focusOrder() const {
    QList<QWidget*> order = {_dueButton, _clear};
    for (QPushButton* shortcut : _shortcuts) {
        order.append(shortcut);
    }
    order << _typed->edit() << _nowDays << _hide << _availableDays;
    return order;
}

QCoro::Task<void> EditorDueSection::_pick() {
    // The section can be destroyed while the calendar is open, so this pointer is checked after
    // the wait, before any member is touched.
    QPointer<EditorDueSection> self(this);
    const QDate today = QDate::fromJulianDay(localDayOf(_clock()));
    const QDate start = _due ? QDate::fromJulianDay(localDayOf(*_due)) : today;
    const std::optional<QDate> picked =
        co_await DatePicker::pick(this, start, firstDay(), lastDay(today));
    // A picker closed without a choice leaves the due date as it was.
    if (!self || !picked) {
        co_return;
    }
    _pickDay(*picked);
    _dueButton->setFocus(Qt::OtherFocusReason);
}

// Only the day is taken over; a time of day in the previous due date is replaced by noon.
void EditorDueSection::_pickDay(QDate day) {
    _setDue(noonOf(localDateTime(day, QTime(12, 0))));
}

void EditorDueSection::_setDue(std::optional<QDateTime> due) {
    // Must be read before refresh, because hiding the button takes its focus away.
    const bool focusLost = !due && _clear->hasFocus();
    _due = std::move(due);
    refresh();
    if (focusLost) {
        // The remove button hides itself; keep the keyboard in the section.
        _dueButton->setFocus(Qt::OtherFocusReason);
    }
    emit changed();
}

void EditorDueSection::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        _applyIcons();
    }
}

// The colour is drawn into the icons, so they have to be made again whenever the palette changes.
void EditorDueSection::_applyIcons() {
    const QColor color = palette().color(QPalette::ButtonText);
    _dueButton->setIcon(themedIcon(QStringLiteral("calendar"), color, 20));
    _clear->setIcon(themedIcon(QStringLiteral("event_busy"), color, 20));
}

}  // namespace velmora
