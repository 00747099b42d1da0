// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/reminders/settings/reminder_time_picker.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "core/widgets/open_dialog.h"

namespace velmora {

namespace {

// Its tr() gives these texts their translation context, which lupdate can read.
struct PickerTexts {
    // The context name given here is part of each translation's key; renaming it would lose the
    // existing translations.
    Q_DECLARE_TR_FUNCTIONS(ReminderTimePicker)
};

}  // namespace

// Drops the seconds together with the separator before them: "HH:mm:ss" becomes "HH:mm", and
// "h:mm:ss AP" becomes "h:mm AP". The trim removes a space left at either end.
QString timeOfDayFormat(const QLocale& locale) {
    static const QRegularExpression seconds(QStringLiteral("[:.]ss?"));
    return locale.timeFormat(QLocale::ShortFormat).remove(seconds).trimmed();
}

// Builds the dialog, waits until it closes and returns the time only if it was accepted. Cancel
// and Escape both end in the empty result.
QCoro::Task<std::optional<QTime>> pickTimeOfDay(QWidget* parent, QTime initial) {
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("reminder-time-picker"));
    // A dialog is a window of its own and would take the system's locale, not the app's.
    if (parent) {
        dialog->setLocale(parent->locale());
    }
    dialog->setWindowTitle(PickerTexts::tr("Reminder time"));
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);

    auto* heading = new QLabel(PickerTexts::tr("Reminder time"), dialog);
    heading->setTextFormat(Qt::PlainText);
    QFont font = heading->font();
    font.setPointSizeF(font.pointSizeF() * 1.3);
    heading->setFont(font);
    layout->addWidget(heading);

    auto* edit = new QTimeEdit(initial, dialog);
    edit->setObjectName(QStringLiteral("reminder-time-edit"));
    edit->setAccessibleName(PickerTexts::tr("Reminder time"));
    // The format is fixed here, so the dialog's locale has to be set before this line.
    edit->setDisplayFormat(timeOfDayFormat(dialog->locale()));
    // Stepping up from the last hour or minute goes round to the first, 23 to 00, instead of
    // stopping.
    edit->setWrapping(true);
    QFont big = edit->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    edit->setFont(big);
    layout->addWidget(edit);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("reminder-time-ok"));
    buttons->button(QDialogButtonBox::Cancel)
        ->setObjectName(QStringLiteral("reminder-time-cancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    edit->setFocus();

    // Read before the dialog is deleted, when it closes.
    auto picked = std::make_shared<QTime>(initial);
    // Copies the time while the edit still exists. The value is shared, so it can be read after
    // the dialog and this connection are gone.
    QObject::connect(dialog, &QDialog::accepted, dialog,
                     [picked, edit] { *picked = edit->time(); });
    const int result = co_await openDialog(dialog);
    if (result != QDialog::Accepted) {
        co_return std::nullopt;
    }
    // Built from hour and minute alone, so seconds carried in by `initial`, which the field does
    // not show, are dropped: 18:30:45 comes back as 18:30:00.
    co_return QTime(picked->hour(), picked->minute());
}

const Provider<ReminderTimePicker> reminderTimePickerProvider(
    QStringLiteral("reminderTimePickerProvider"),
    [](Ref&) -> ReminderTimePicker { return pickTimeOfDay; });

}  // namespace velmora
