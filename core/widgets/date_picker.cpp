// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/widgets/date_picker.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/widgets/open_dialog.h"

namespace velmora {

DatePicker::DatePicker(QDate start, QDate first, QDate last, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("date-picker"));
    setWindowTitle(tr("Select date"));
    auto* layout = new QVBoxLayout(this);
    _calendar = new QCalendarWidget(this);
    _calendar->setObjectName(QStringLiteral("date-picker-calendar"));
    _calendar->setDateRange(first, last);
    _calendar->setSelectedDate(std::clamp(start, first, last));
    _calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    _calendar->setGridVisible(false);
    layout->addWidget(_calendar);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("date-picker-ok"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("date-picker-cancel"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double click or Enter on a day picks it at once.
    connect(_calendar, &QCalendarWidget::activated, this, &QDialog::accept);
    _calendar->setFocus();
}

QDate DatePicker::selectedDate() const {
    // A year typed into the calendar's year field, or a month stepped to, moves the day shown
    // but not the calendar's selection: the day shown is the one the user sees picked.
    const QDate selected = _calendar->selectedDate();
    const int year = _calendar->yearShown();
    const int month = _calendar->monthShown();
    if (selected.year() == year && selected.month() == month) {
        return selected;
    }
    const QDate first(year, month, 1);
    const QDate shown(year, month, std::min(selected.day(), first.daysInMonth()));
    return std::clamp(shown, _calendar->minimumDate(), _calendar->maximumDate());
}

QCoro::Task<std::optional<QDate>> DatePicker::pick(QWidget* parent, QDate start, QDate first,
                                                   QDate last) {
    QPointer<DatePicker> picker = new DatePicker(start, first, last, parent);
    const int result = co_await openDialog(picker);
    // openDialog deletes the picker later, so its date can still be read here.
    if (!picker || result != QDialog::Accepted) {
        co_return std::nullopt;
    }
    co_return picker->selectedDate();
}

}  // namespace velmora
