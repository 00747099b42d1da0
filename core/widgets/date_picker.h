// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QDate>
#include <QDialog>
#include <optional>

class QCalendarWidget;

namespace velmora {

/// A small dialog with a month calendar for picking one day between `first` and `last`.
class DatePicker : public QDialog {
    Q_OBJECT
public:
    DatePicker(QDate start, QDate first, QDate last, QWidget* parent = nullptr);

    /// The day the calendar shows as picked, also right after a typed year or a stepped month.
    QDate selectedDate() const;
    QCalendarWidget* calendar() const { return _calendar; }

    /// Opens the picker window-modally over `parent`; the picked day, or none when cancelled.
    static QCoro::Task<std::optional<QDate>> pick(QWidget* parent, QDate start, QDate first,
                                                  QDate last);

private:
    QCalendarWidget* _calendar;
};

}  // namespace velmora
