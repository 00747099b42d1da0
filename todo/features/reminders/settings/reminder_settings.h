// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "core/providers/provider_container.h"

class QLabel;

namespace velmora {

class ReminderDevice;
class RowButton;
class TodoSync;
class ToggleSwitch;

/// The settings block where the user turns the daily reminder on or off for this device and
/// picks its time of day. Turning it on first asks the device for permission. Empty on a device
/// that cannot show reminders.
class ReminderSettings : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* blockedMessage = QT_TR_NOOP(
        "Notifications are blocked. Allow them for Velmora Todo in your device or browser "
        "settings.");
    static constexpr const char* failedPrefix = QT_TR_NOOP("Could not turn on notifications: ");

    ReminderSettings(ProviderContainer& container, TodoSync& sync, QWidget* parent = nullptr);
    ~ReminderSettings() override;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _build();
    void _update();
    int _reminderTime() const;
    void _switchClicked();
    QCoro::Task<void> _turnOn();
    QCoro::Task<void> _pickTime();

    ProviderContainer& _container;
    // Guarded: the settings may outlive an engine closed by a change of session.
    QPointer<TodoSync> _sync;
    std::shared_ptr<ReminderDevice> _device;
    ProviderSubscription _switchChanges;
    QWidget* _body = nullptr;
    QLabel* _title = nullptr;
    QLabel* _subtitle = nullptr;
    ToggleSwitch* _switch = nullptr;
    RowButton* _timeRow = nullptr;
    QLabel* _time = nullptr;
    QLabel* _message = nullptr;
    bool _busy = false;
    bool _picking = false;
    std::optional<QString> _problem;
};

}  // namespace velmora
