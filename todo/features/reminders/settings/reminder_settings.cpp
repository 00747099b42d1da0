// SPDX-License-Identifier: GPL-3.0-or-later
#include "todo/features/reminders/settings/reminder_settings.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/async/detach.h"
#include "core/base/errors.h"
#include "core/base/json.h"
#include "core/theme/app_theme.h"
#include "todo/features/offline/todo_sync.h"
#include "todo/features/reminders/reminder_device.h"
#include "todo/features/reminders/reminder_store.h"
#include "todo/features/reminders/reminders_log.h"
#include "todo/features/reminders/settings/reminder_time_picker.h"
#include "todo/features/reminders/settings/row_button.h"
#include "todo/features/reminders/settings/toggle_switch.h"

namespace velmora {

namespace {

// Plain text keeps Qt from reading markup into a label, which matters for the message label, where
// the text of an error is shown.
QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The block's text sits this far in from both sides, so that the time row's highlight frames
// it and every line of the block starts at the same place.
constexpr int kInset = 12;

}  // namespace

// The widgets are built before anything can call _update(), which uses them all. The device is
// asked to retry last, when its change signal is already connected and the first state is shown.
ReminderSettings::ReminderSettings(ProviderContainer& container, TodoSync& sync, QWidget* parent)
    : QWidget(parent),
      _container(container),
      _sync(&sync),
      _device(container.read(reminderDeviceProvider)) {
    setObjectName(QStringLiteral("reminder-settings"));
    _build();
    connect(_device.get(), &ReminderDevice::changed, this, &ReminderSettings::_update);
    connect(&sync, &TodoSync::changed, this, &ReminderSettings::_update);
    _switchChanges = container.listen(remindersOnProvider, [this](bool) { _update(); });
    _update();
    // The service may have come up since start: the block shows once the device is set up.
    _device->retrySetUp();
}

ReminderSettings::~ReminderSettings() = default;

void ReminderSettings::_build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // All content sits in this one child, so _update() can hide it even when the block itself is a
    // window and is left visible.
    _body = new QWidget(this);
    outer->addWidget(_body);
    auto* column = new QVBoxLayout(_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto* switchRow = new QHBoxLayout();
    switchRow->setContentsMargins(kInset, 6, kInset, 6);
    switchRow->setSpacing(16);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    _title = plainLabel(tr("Daily reminder on this device"), _body);
    _subtitle = plainLabel(QString(), _body);
    _subtitle->setWordWrap(true);
    _subtitle->setForegroundRole(QPalette::PlaceholderText);
    for (QLabel* label : {_title, _subtitle}) {
        // The row's text turns the switch too, as in a list of settings.
        label->setCursor(Qt::PointingHandCursor);
        // Labels have no click signal, so eventFilter() catches the mouse release for them.
        label->installEventFilter(this);
        texts->addWidget(label);
    }
    switchRow->addLayout(texts, 1);
    _switch = new ToggleSwitch(_body);
    _switch->setObjectName(QStringLiteral("settings-reminder"));
    _switch->setAccessibleName(_title->text());
    switchRow->addWidget(_switch, 0, Qt::AlignVCenter);
    column->addLayout(switchRow);
    connect(_switch, &ToggleSwitch::clicked, this, &ReminderSettings::_switchClicked);

    _timeRow = new RowButton(_body);
    _timeRow->setObjectName(QStringLiteral("settings-reminder-time"));
    _timeRow->setAccessibleName(tr("Reminder time"));
    auto* timeLayout = new QHBoxLayout(_timeRow);
    timeLayout->setContentsMargins(kInset, 10, kInset, 10);
    timeLayout->addWidget(plainLabel(tr("Reminder time"), _timeRow), 1);
    _time = plainLabel(QString(), _timeRow);
    _time->setObjectName(QStringLiteral("settings-reminder-time-value"));
    timeLayout->addWidget(_time);
    column->addWidget(_timeRow);
    connect(_timeRow, &RowButton::clicked, this, [this] {
        detach(_pickTime(), [](const std::exception& e) {
            qCWarning(lcReminders) << "the time picker failed:" << e.what();
        });
    });

    _message = plainLabel(QString(), _body);
    _message->setObjectName(QStringLiteral("settings-reminder-message"));
    _message->setWordWrap(true);
    _message->setContentsMargins(kInset, 4, kInset, 4);
    column->addWidget(_message);
}

// The time is one number, hour * 100 + minute. The default stands in once the sync engine is gone.
int ReminderSettings::_reminderTime() const {
    return _sync ? _sync->preferences().reminderTime() : Preferences::defaultReminderTime;
}

// Brings every widget in line with the device, the switch, the preferences and the _busy and
// _problem fields. It keeps nothing of its own, so any change may simply call it again.
void ReminderSettings::_update() {
    const bool available = _device->available();
    _body->setVisible(available);
    // Without a parent the block is a window, and setVisible(true) would open it on screen.
    if (!isWindow()) {
        // Hidden as a whole, so the section leaves no gap for it.
        setVisible(available);
    }
    if (!available) {
        return;
    }
    const bool on = _container.read(remindersOnProvider);
    _switch->setChecked(on);
    _switch->setEnabled(!_busy);
    // Say what the device really does: without scheduling, reminders need the app running.
    _subtitle->setText(
        _device->schedules()
            ? tr("A notification listing your overdue and current tasks")
            : tr("A notification listing your overdue and current tasks, while the app is open"));
    _switch->setAccessibleDescription(_subtitle->text());

    _timeRow->setVisible(on);
    const int hhmm = _reminderTime();
    // Splits the number again: 1830 gives 1830 / 100 = 18 and 1830 % 100 = 30, shown as 18:30 or
    // in the locale's own form.
    _time->setText(locale().toString(QTime(hhmm / 100, hhmm % 100), timeOfDayFormat(locale())));
    _timeRow->setAccessibleDescription(_time->text());

    // The error colour comes from the current theme, so it is set on each update. The palette
    // change goes to the label, not to this widget, and so does not lead back here through
    // changeEvent().
    QPalette colors = _message->palette();
    colors.setColor(QPalette::WindowText, themeOf(palette()).error);
    _message->setPalette(colors);
    _message->setText(_problem.value_or(QString()));
    _message->setVisible(_problem.has_value());
}

// The error colour depends on the palette, the time text on the locale, and the isWindow() test on
// the parent, so each of these changes needs an update.
void ReminderSettings::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::LocaleChange ||
        event->type() == QEvent::ParentChange) {
        _update();
    }
}

bool ReminderSettings::eventFilter(QObject* watched, QEvent* event) {
    // While permission is being asked the switch is disabled, and a click on the text is then
    // ignored too.
    if ((watched == _title || watched == _subtitle) &&
        event->type() == QEvent::MouseButtonRelease && _switch->isEnabled()) {
        // Goes through the switch's own click, so text and switch share _switchClicked().
        _switch->click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ReminderSettings::_switchClicked() {
    if (_busy) {
        return;
    }
    // The switch still shows the state from before the click, as _update() sets it from the
    // provider. Checked therefore means that the user wants reminders off.
    if (_switch->isChecked()) {
        // The runner cancels what was scheduled once the switch is off.
        _container.notifier(remindersOnProvider).choose(false);
        return;
    }
    detach(_turnOn(), [](const std::exception& e) {
        qCWarning(lcReminders) << "turning reminders on failed:" << e.what();
    });
}

// The switch turns on only after the device grants permission; a refusal or an error leaves it off
// and puts a message under the row.
QCoro::Task<void> ReminderSettings::_turnOn() {
    _busy = true;
    _problem.reset();
    _update();
    QPointer<ReminderSettings> self(this);
    // The settings may close while the permission prompt is open. The container and device are
    // taken now, so that a permission granted later still turns reminders on without touching this
    // widget.
    ProviderContainer* container = &_container;
    const auto device = _device;
    std::optional<QString> problem;
    try {
        if (co_await device->askPermission()) {
            container->notifier(remindersOnProvider).choose(true);
        } else {
            problem = tr(blockedMessage);
        }
    } catch (const std::exception& e) {
        problem = tr(failedPrefix) + userMessage(e);
    }
    if (!self) {
        co_return;
    }
    // Cleared before _update(), which enables the switch from it. An empty `problem` hides the
    // message.
    _busy = false;
    _problem = problem;
    _update();
}

QCoro::Task<void> ReminderSettings::_pickTime() {
    // _picking keeps a second click from opening another dialog over the first.
    if (_picking || !_sync) {
        co_return;
    }
    _picking = true;
    QPointer<ReminderSettings> self(this);
    const ReminderTimePicker picker = _container.read(reminderTimePickerProvider);
    const int hhmm = _reminderTime();
    const std::optional<QTime> picked = co_await picker(this, QTime(hhmm / 100, hhmm % 100));
    if (!self) {
        co_return;
    }
    _picking = false;
    // The engine is tested again because a change of session may have closed it while the dialog
    // was open.
    if (picked && _sync) {
        // 7:05 is sent as 7 * 100 + 5 = 705. The label is not set here; _update() reads the time
        // back from the preferences.
        _sync->changePreferences(
            Json{{"notify", Json{{"time", picked->hour() * 100 + picked->minute()}}}});
    }
}

}  // namespace velmora
