// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QWidget>
#include <functional>
#include <optional>

#include "todo/features/preferences/date_style.h"
#include "todo/features/task_editor/editor_form.h"

class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace velmora {

class TypedDateField;

/// The "Due" section of the editor: the due date (picked from a calendar, with one click for
/// today, tomorrow or next week, or typed), its "now" window and the availability window.
class EditorDueSection : public QWidget {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    EditorDueSection(const EditorForm& opened, std::optional<DateStyle> dateStyle, Clock clock,
                     QWidget* parent = nullptr);

    /// Writes the due date and both windows into `form`.
    void fill(EditorForm& form) const;
    /// Shows the due date and the controls that apply to it.
    void refresh();
    QList<QWidget*> focusOrder() const;
    /// Sets the due date as the picker would (quick add in the name field).
    void setDue(std::optional<QDateTime> due) { _setDue(std::move(due)); }

    /// The days the picker offers: 1 January 1970 to 1 January of the year 100 years after today.
    static QDate firstDay();
    static QDate lastDay(QDate today);

signals:
    void changed();

protected:
    void changeEvent(QEvent* event) override;

private:
    QHBoxLayout* _buildShortcuts();
    QCoro::Task<void> _pick();
    void _pickDay(QDate day);
    void _setDue(std::optional<QDateTime> due);
    void _applyIcons();

    std::optional<DateStyle> _dateStyle;
    Clock _clock;
    std::optional<QDateTime> _due;
    QPushButton* _dueButton;
    QToolButton* _clear;
    QList<QPushButton*> _shortcuts;
    TypedDateField* _typed = nullptr;
    QLineEdit* _nowDays;
    QCheckBox* _hide;
    QLineEdit* _availableDays;
    QWidget* _nowBox;
    QWidget* _availableBox;
};

}  // namespace velmora
